"""Reads the `views` lines of a headless run: the Nth dump's view of a name.

    python3 views.py OUTPUT_FILE INDEX NAME FIELD   prints FIELD of the first view named NAME
                                                    in the INDEX-th `views` line (0 first), as JSON
    python3 views.py OUTPUT_FILE INDEX --alerts     prints the titles of the alerts, back to front
    python3 views.py OUTPUT_FILE INDEX --modal      prints the name of the modal screen up, or null
"""
import json
import sys


def dumps(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.startswith('{"views"')]


def find(view, name):
    if view.get("name") == name:
        return view
    for child in view.get("children", []):
        found = find(child, name)
        if found is not None:
            return found
    return None


def main():
    path, index = sys.argv[1], int(sys.argv[2])
    dump = dumps(path)[index]
    if sys.argv[3] == "--alerts":
        print(json.dumps([a["title"] for a in dump["alerts"]]))
        return
    if sys.argv[3] == "--modal":
        print(json.dumps(dump["modal"]))
        return
    view = find(dump["views"], sys.argv[3])
    if view is None:
        sys.exit("no view named %s in dump %d" % (sys.argv[3], index))
    print(json.dumps(view.get(sys.argv[4])))


main()
