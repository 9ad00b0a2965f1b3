#!/usr/bin/python3
"""LibreOffice, headless, kept running for one test executable and fed its conversions.

A start of the office costs seconds of processor time, and a test executable converts a
dozen batches of documents, so it starts this script once, on its first conversion. The
script starts the office listening on a private pipe and converts each batch the test
process writes to its standard input, through the office's Python bridge. Each conversion
does what `soffice --convert-to` does, so a test reads the same bytes either way: the
document is loaded hidden and read-only with the import filter and its options when given,
and stored with the export filter the target names or, where the target is only an
extension, the export filter the office takes for that extension and the document's kind.

The office lives as long as the script's standard input: when it ends (the test process
closed it, or ended in any way at all) the office is asked to quit, and whatever is left of
the script's process group, the office's own helpers among them, is killed.

Usage: office_bridge.py OFFICE PROFILE_FOLDER PIPE_NAME
A request is one line of tab-separated fields: TARGET, INFILTER (may be empty), then a
source path and its output path for each document. The answer is the line "ok <office pid>"
once every document of the batch was tried; a document that failed has no output, and the
reason goes to standard error, which is the test's.
"""

import os
import signal
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

# The office's filter flags, and the filters it leaves out of an export by extension.
EXPORT = 0x2
PREFERRED = 0x10000000
NOT_INSTALLED = 0x20000 | 0x40000

# An office under a loaded machine (the sanitizer build runs beside it) takes a while to
# start with a fresh profile.
START_SECONDS = 180
QUIT_SECONDS = 30


def props(**values):
    result = []
    for name, value in values.items():
        p = PropertyValue()
        p.Name = name
        p.Value = value
        result.append(p)
    return tuple(result)


def as_dict(properties):
    return {p.Name: p.Value for p in properties}


def say(text):
    print("office_bridge: " + text, file=sys.stderr, flush=True)


class Office:
    def __init__(self, office, profile, pipe):
        self.pipe = pipe
        self.desktop = None
        self.process = subprocess.Popen(
            [office, "--headless", "--norestore", "--nologo", "--nodefault",
             "--accept=pipe,name=" + pipe + ";urp;",
             "-env:UserInstallation=" + uno.systemPathToFileUrl(os.path.abspath(profile))],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def connect(self):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + START_SECONDS
        while True:
            try:
                context = resolver.resolve("uno:pipe,name=" + self.pipe + ";urp;StarOffice.ComponentContext")
                break
            except NoConnectException:
                if self.process.poll() is not None:
                    raise RuntimeError("the office exited with %d before it listened" % self.process.returncode)
                if time.monotonic() > deadline:
                    raise RuntimeError("the office did not listen within %d s" % START_SECONDS)
                time.sleep(0.05)
        manager = context.ServiceManager
        self.desktop = manager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        self.filters = manager.createInstanceWithContext("com.sun.star.document.FilterFactory", context)
        self.types = manager.createInstanceWithContext("com.sun.star.document.TypeDetection", context)

    def export_filter(self, document, out):
        """The filter `--convert-to EXT` takes: the first export filter of the document's
        module whose type has the extension, or the last such one the office prefers."""
        service = as_dict(document.getArgs()).get("DocumentService", "")
        extension = out[out.rfind(".") + 1:]
        query = "getSortedFilterList():module=%s:iflags=%d:eflags=%d" % (service, EXPORT, NOT_INSTALLED)
        found = self.filters.createSubSetEnumerationByQuery(query)
        best = None
        while found.hasMoreElements():
            f = as_dict(found.nextElement())
            flags = f.get("Flags", 0)
            if not flags & EXPORT or not f.get("Type"):
                continue
            extensions = as_dict(self.types.getByName(f["Type"])).get("Extensions", ())
            if extension not in extensions and "*" not in extensions:
                continue
            if best is None or flags & PREFERRED:
                best = f["Name"]
        if best is None:
            raise RuntimeError("no export filter of %s writes .%s" % (service, extension))
        return best

    def convert(self, source, out, target, infilter):
        load = dict(ReadOnly=True, OpenNewView=True, Hidden=True, Silent=True)
        colon = infilter.find(":")
        if colon > 0:
            load.update(FilterName=infilter[:colon], FilterOptions=infilter[colon + 1:])
        elif infilter:
            load.update(FilterName=infilter)
        document = self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0, props(**load))
        if document is None:
            raise RuntimeError("the office did not load it")
        try:
            _, _, export = target.partition(":")
            name, colon, options = export.partition(":")
            store = dict(Overwrite=True, FilterName=name or self.export_filter(document, out))
            if colon:
                store.update(FilterOptions=options)
            document.storeToURL(uno.systemPathToFileUrl(out), props(**store))
        finally:
            document.close(True)

    def quit(self):
        if self.desktop is not None:
            try:
                self.desktop.terminate()
            except Exception:  # the bridge goes down with the office before the call returns
                pass
        try:
            self.process.wait(timeout=QUIT_SECONDS if self.desktop is not None else 0)
        except subprocess.TimeoutExpired:
            pass


def main():
    office_path, profile, pipe = sys.argv[1:4]
    # The group is the office's too: ending it at the close leaves no office behind.
    if os.getpgrp() != os.getpid():
        os.setpgid(0, 0)
    office = Office(office_path, profile, pipe)
    try:
        office.connect()
        for line in sys.stdin.buffer:
            fields = line.rstrip(b"\n").decode("utf-8", "surrogateescape").split("\t")
            target, infilter, paths = fields[0], fields[1], fields[2:]
            for source, out in zip(paths[0::2], paths[1::2]):
                try:
                    office.convert(source, out, target, infilter)
                except Exception as error:
                    say("%s to %s: %s" % (source, target, error))
            print("ok %d" % office.process.pid, flush=True)
    except Exception as error:
        say(str(error))
    finally:
        office.quit()
        sys.stdout.flush()
        os.killpg(0, signal.SIGKILL)


if __name__ == "__main__":
    main()
