#!/usr/bin/env python3
"""Writes, from the SDK's WebView2.h, a base class for each interface the
stand-in implements: every method of the interface and of the interfaces it
extends (IUnknown aside) answers E_NOTIMPL and is noted as a call the
stand-in does not support, so that a host calling one fails the test. The
stand-in's own classes override what it supports.

    make_stubs.py WebView2.h OUTPUT INTERFACE...
"""
import re
import sys


def interfaces(header: str) -> dict[str, tuple[str, list[tuple[str, str]]]]:
    found = {}
    block = re.compile(r'MIDL_INTERFACE\("[0-9a-fA-F-]+"\)\s*(\w+)\s*:\s*public\s+(\w+)\s*\{\s*public:(.*?)\n    \};',
                       re.S)
    method = re.compile(r'virtual\s+(?:/\*.*?\*/\s*)?HRESULT\s+STDMETHODCALLTYPE\s+(\w+)\(\s*(.*?)\)\s*=\s*0;', re.S)
    for name, base, body in block.findall(header):
        methods = []
        for method_name, parameters in method.findall(body):
            parameters = re.sub(r'/\*.*?\*/', '', parameters)
            parameters = ' '.join(parameters.split())
            methods.append((method_name, parameters))
        found[name] = (base, methods)
    return found


def chain(found, name):
    while name in found:
        yield name
        name = found[name][0]


def main() -> None:
    header, output, wanted = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(header, encoding="utf-8", errors="replace") as text:
        found = interfaces(text.read())
    lines = ["// Written by make_stubs.py from WebView2.h: do not edit.", "#pragma once", '#include "WebView2.h"',
             "namespace standin {", "HRESULT unsupported(const char* method);"]
    for name in wanted:
        if name not in found:
            sys.exit(f"{name} absent de {header}")
        lines.append(f"class {name}Stub : public {name} {{")
        lines.append(" public:")
        for interface in reversed(list(chain(found, name))):
            for method_name, parameters in found[interface][1]:
                lines.append(f"  HRESULT STDMETHODCALLTYPE {method_name}({parameters}) override "
                             f"{{ return unsupported(\"{interface}::{method_name}\"); }}")
        lines.append("};")
    lines.append("}  // namespace standin")
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
