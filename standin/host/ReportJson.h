#ifndef KORV_STANDIN_HOST_REPORTJSON_H
#define KORV_STANDIN_HOST_REPORTJSON_H

// The last step of every JSON text the host writes (the scenario dump, each family's
// part of it): the texts in it came from outside (names, labels, file names and keys a
// plug-in handed the host, a DIS marking, a zone read from an older file) and need not
// be UTF-8, which JSON must be. Each string, key or value, is made valid by
// korvCore::drawableUtf8, the one conversion of outside text (each byte that starts no
// UTF-8 sequence read as Windows-1252: "CAF\xC9" is written "CAFÉ"), so no text can
// make a writer throw or lose its letters. The model keeps the bytes as it got them.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace korvStandin
{
// Every string of `value` made valid UTF-8 in place. An object key that is not UTF-8
// and whose valid form another key already has is written as
// korvCore::quotedForMessage quotes it ("Caf\\xE9"), so that no entry is lost.
void makeJsonTextValid(nlohmann::json& value);

// `value` as JSON text, its strings made valid first: `indent` as nlohmann's dump()
// takes it (-1: one line). Never throws for the text it holds.
std::string jsonText(nlohmann::json value, int indent = -1);
}

#endif
