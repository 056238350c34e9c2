#!/usr/bin/python3
"""Starts korvid-standin as a person would, with the plug-ins that read a file named on
their command line, and checks that a file they cannot use is named at once on standard
error with what is wrong with it, while no window is open.

    standin_file_problems_check.py PROGRAM PLUGIN_DIR

One run per kind of file (missing, a folder, random bytes, a partly good file), each with
panekeys (--file), proximap (--prefs), rulesmith (--configFile), kestrix (--modelFile) and
lagwatch (--configfile) given a file of that kind through the PLUGIN:OPTION form. A run must
end cleanly (exit status 0) and its standard error hold, for every plug-in, the line that
names the file and the fault.
Exit status 0 when all holds, 1 with the reasons otherwise.
"""
import os
import random
import subprocess
import sys
import tempfile

# plug-in library, option, the file's extension
PLUGINS = [("panekeys", "file", ".vfm"), ("proximap", "prefs", ".prefs"), ("rulesmith", "configFile", ".cfg"),
           ("kestrix", "modelFile", ".dis"), ("lagwatch", "configfile", ".tlml")]

# A partly good file of each plug-in: some lines that read, some that do not.
PARTLY = {
    "panekeys": "action 1 Ctrl-1\nviewport 1 Inset on\naction 2\nbanana\n",
    "proximap": "[SETTINGS]\nRange=2500\nnot a key\n",
    "rulesmith": "TAB_NAME \"Good\" LABEL_TAB\nFROBNICATE x\n",
    "kestrix": "DIS 1.2.225.1.1.3.0 f-16\nF-16 1.2.225.1.1.3.0\n",
    "lagwatch": "<TimeLateGui>\n<WarnTime>soon</WarnTime>\n</TimeLateGui>\n",
}


def expected(kind, plugin, path):
    """What standard error must hold for that plug-in and kind of file"""
    cannot = {
        "panekeys": "[VPHotKey] Cannot read the configuration file %s: %%s" % path,
        "proximap": "Smart Range Tool: cannot load the settings file %s: %%s" % path,
        "rulesmith": "ERROR: could not open file %s: %%s" % path,
        "kestrix": "DIS: Cannot read the DIS model mapping file \"%s\": %%s" % path,
        "lagwatch": "Time Late Plug-in: %s:\n  Could not open file %s for loading." % (path, path),
    }[plugin]
    if kind == "missing":
        return [cannot.replace("%s", "no such file")] if plugin != "lagwatch" else [cannot]
    if kind == "folder":
        return [cannot.replace("%s", "it is a folder, not a file")] if plugin != "lagwatch" else [cannot]
    if kind == "noise":
        return {
            "panekeys": ["[VPHotKey] %s: " % path, " hot keys bound"],
            "proximap": ["Smart Range Tool: cannot load the settings file %s: it holds no [SETTINGS] section" % path],
            "rulesmith": ["%s:1: " % path],
            "kestrix": ["DIS: The DIS model mapping file \"%s\" holds no mapping line" % path],
            "lagwatch": ["Time Late Plug-in: %s:\n  XML syntax error: " % path],
        }[plugin]
    return {
        "panekeys": ["[VPHotKey] %s: 2 of 4 lines dropped (see the warnings above); 1 hot key bound" % path],
        "proximap": ["%s:3:" % path],
        "rulesmith": ["%s:2: Failed to parse line for tab type LABEL_TAB : FROBNICATE x" % path],
        "kestrix": ["DIS: \"%s\":2: not a mapping line" % path],
        "lagwatch": ["Time Late Plug-in: %s:\n  Warn time string \"soon\" is invalid. (Line #2)" % path],
    }[plugin]


def make(kind, plugin, extension, folder):
    """A file of that kind for that plug-in; its path"""
    path = os.path.join(folder, plugin + "-" + kind + extension)
    if kind == "folder":
        os.mkdir(path)
    elif kind == "noise":
        rng = random.Random(plugin)
        with open(path, "wb") as out:
            out.write(bytes(rng.randrange(256) for _ in range(2048)))
    elif kind == "partly":
        with open(path, "w") as out:
            out.write(PARTLY[plugin])
    return path


def main():
    program, plugin_dir = sys.argv[1], sys.argv[2]
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, KORVID_HOME=folder, HOME=folder)
        for kind in ("missing", "folder", "noise", "partly"):
            args = [program, "--headless", "--duration", "1"]
            options = []
            paths = {}
            for plugin, option, extension in PLUGINS:
                args += ["--plugin", os.path.join(plugin_dir, "lib%s.so" % plugin)]
                paths[plugin] = make(kind, plugin, extension, folder)
                options.append("%s:%s=%s" % (plugin, option, paths[plugin]))
            run = subprocess.run(args + ["--"] + options, env=env, capture_output=True, timeout=300)
            err = run.stderr.decode("utf-8", "replace")
            if run.returncode != 0:
                faults.append("%s: exit status %d\n%s" % (kind, run.returncode, err[-2000:]))
            for plugin, _, _ in PLUGINS:
                for text in expected(kind, plugin, paths[plugin]):
                    if text not in err:
                        faults.append("%s, %s: standard error lacks %r" % (kind, plugin, text))
            if faults:
                faults.append("%s: standard error was:\n%s" % (kind, err[-4000:]))
                break
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
