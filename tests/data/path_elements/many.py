#!/usr/bin/env python3
"""Writes many.xml: 257 path elements, one more than a map cell can tell apart."""
with open("many.xml", "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<PathElements>\n')
    for i in range(257):
        f.write('  <Item id="p%d" name="PATH_P" type="ROAD" pass="1" sprite="none"/>\n' % i)
    f.write("</PathElements>\n")
