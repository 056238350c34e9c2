#!/bin/sh
# The configuration fixtures are well-formed XML as libxml2 reads it
# (xmllint from Debian's libxml2-utils). Run from this folder.
set -e
xmllint --noout configuration.alert
xmllint --noout malformed.alert
echo "fixtures accepted by $(xmllint --version 2>&1 | head -1)"
