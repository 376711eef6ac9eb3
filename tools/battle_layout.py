#!/usr/bin/env python3
"""Writes the function order of the Release link from a callgrind run of battle_bench:
tools/battle_layout.txt for the plain Release build, tools/battle_layout_lto.txt for
the VD_LTO one, whose inlining leaves other functions.

A battle turn runs more code than the 32 KB instruction cache holds, so the linker is
told to lay the functions a turn runs side by side, callers next to their busiest
callees, instead of in the order of the object files, where they sit among cold
code. The order is built the usual way for instruction caches: functions from the
hottest down each join the chain of their busiest caller while the chain stays small,
and the chains go in order of instructions run per byte of code.

Usage (needs valgrind and binutils; the bench built as the Release build does, with
-ffunction-sections):
  tools/battle_layout.py build/bench/bench/battle_bench tools/battle_layout.txt
  tools/battle_layout.py build/lto/bench/battle_bench tools/battle_layout_lto.txt

A list gone stale with the code only loses some of its effect: the linker skips names
it does not find and lays the rest in its usual order. The script says how many of
the hot functions of the binary the current list misses, and
  tools/battle_layout.py --check <linked binary> <list>
fails when the link did not follow the list or too few of its names are left (a
renamed or inlined hot path): then it is time to write the list again.
"""

import collections
import os
import re
import subprocess
import sys
import tempfile

# Chains stop growing at this size: past it a caller and callee share no cache lines.
kMaxChainBytes = 4096
# Functions run fewer times than this per battle stay in the linker's usual order.
kMinInstrsPerBattle = 20.0
# --check: the share of listed functions the binary must still have, and the share
# gold may leave out of order (a few shared inline functions it places elsewhere).
kMinListedFound = 0.8
kMaxOutOfOrder = 0.1


def run_callgrind(binary, battles):
    fd, out = tempfile.mkstemp(prefix="vd_layout.")
    os.close(fd)
    env = dict(os.environ, VD_BENCH_BATTLES=str(battles))
    subprocess.run(
        # The battles only: start-up code runs once, however hot it looks per battle.
        ["valgrind", "--tool=callgrind", "--demangle=no", "--toggle-collect=*BM_AutomaticBattles*",
         "--callgrind-out-file=" + out, binary],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return out


def read_profile(path, binary):
    """Self instructions per function and call counts per (caller, callee), for the
    functions of the binary only."""
    own = os.path.realpath(binary)
    names = {"fn": {}, "ob": {}}
    self_ir = collections.Counter()
    calls = collections.Counter()
    obj = fn = callee = callee_obj = None
    pending_call = None

    def name_of(kind, text):
        m = re.match(r"\((\d+)\)\s*(.*)", text)
        if not m:
            return os.path.realpath(text) if kind == "ob" else text
        if m.group(2):
            # Objects compare by their real path, as the caller may name a link.
            names[kind][m.group(1)] = os.path.realpath(m.group(2)) if kind == "ob" else m.group(2)
        return names[kind].get(m.group(1), "")

    for line in open(path):
        if line.startswith("ob="):
            obj = name_of("ob", line[3:].strip())
        elif line.startswith("cob="):
            callee_obj = name_of("ob", line[4:].strip())
        elif line.startswith("fn="):
            fn = name_of("fn", line[3:].strip())
            callee_obj = obj
        elif line.startswith("cfn="):
            callee = name_of("fn", line[4:].strip())
        elif line.startswith("calls="):
            pending_call = int(line.split()[0][6:])
        elif line[:1].isdigit() or line[:1] in "+-*":
            parts = line.split()
            if pending_call is not None:
                if obj == own and callee_obj == own:
                    calls[(fn, callee)] += pending_call
                pending_call = None
                callee_obj = obj
            elif obj == own and len(parts) > 1:
                self_ir[fn] += int(parts[1])
    return self_ir, calls


def read_symbols(binary):
    """Code size per function, and the other names of each address: a complete-object
    constructor is an alias of the base-object one, whose name its section carries."""
    sizes = {}
    at = collections.defaultdict(list)
    out = subprocess.run(["nm", "-S", binary], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in "tTwW":
            sizes[parts[3]] = int(parts[1], 16)
            at[parts[0]].append(parts[3])
    aliases = {name: names for names in at.values() for name in names}
    return sizes, aliases


def order(self_ir, calls, sizes, battles):
    hot = [f for f, ir in self_ir.items() if ir / battles >= kMinInstrsPerBattle and f in sizes]
    hot.sort(key=lambda f: -self_ir[f])
    callers = collections.defaultdict(collections.Counter)
    for (caller, callee), n in calls.items():
        if caller != callee:
            callers[callee][caller] += n
    chain_of = {f: [f] for f in hot}
    for f in hot:
        if not callers[f]:
            continue
        caller = callers[f].most_common(1)[0][0]
        if caller not in chain_of:
            continue
        a, b = chain_of[caller], chain_of[f]
        if a is b or sum(sizes[x] for x in a) + sum(sizes[x] for x in b) > kMaxChainBytes:
            continue
        a.extend(b)
        for x in b:
            chain_of[x] = a
    chains = {id(c): c for c in chain_of.values()}.values()

    def density(chain):
        return sum(self_ir[x] for x in chain) / max(1, sum(sizes[x] for x in chain))

    return [f for c in sorted(chains, key=density, reverse=True) for f in c]


def listed_names(path):
    return [l.strip()[len(".text."):] for l in open(path) if l.startswith(".text.") and "*" not in l]


def base_name(symbol):
    return re.sub(r"\.lto_priv\.\d+$", "", symbol)


def follows_list(address, names):
    """Whether functions at these addresses follow the list: at least kMinListedFound of
    the names are there and at most kMaxOutOfOrder of them lie before the one listed
    before them. Returns (ok, names found, names out of order)."""
    names = list(dict.fromkeys(names))
    found = [n for n in names if n in address]
    # Aliases share an address: only a step back breaks the order.
    out_of_order = [b for a, b in zip(found, found[1:]) if address[b] < address[a]]
    ok = bool(names) and len(found) >= kMinListedFound * len(names) and len(out_of_order) <= kMaxOutOfOrder * len(found)
    return ok, found, out_of_order


def check(binary, path):
    address = {}
    out = subprocess.run(["nm", binary], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "tTwW":
            address.setdefault(base_name(parts[2]), int(parts[0], 16))
    names = listed_names(path)
    ok, found, out_of_order = follows_list(address, names)
    print("%d of %d listed functions in %s, %d out of order" %
          (len(found), len(set(names)), binary, len(out_of_order)))
    for name in out_of_order[:5]:
        print("  out of order: " + name)
    return ok


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--check":
        sys.exit(0 if check(sys.argv[2], sys.argv[3]) else 1)
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, target = sys.argv[1], sys.argv[2]
    battles = int(os.environ.get("VD_BENCH_BATTLES", "100"))
    profile = run_callgrind(binary, battles)
    try:
        self_ir, calls = read_profile(profile, binary)
    finally:
        os.remove(profile)
    sizes, aliases = read_symbols(binary)
    functions = order(self_ir, calls, sizes, battles)
    if os.path.exists(target):
        listed = set(listed_names(target))
        missing = [f for f in functions if base_name(f) not in listed]
        print("the current list misses %d of the %d hot functions" % (len(missing), len(functions)))
    with open(target, "w") as out:
        out.write("# Written by tools/battle_layout.py: the hot functions of battle_bench in link order.\n")
        for f in functions:
            for name in aliases.get(f, [f]):
                # The pattern takes the compiler's clones and the link-time build's
                # renamed local functions (foo.constprop.0, foo.lto_priv.0), whose
                # numbers change with unrelated code.
                name = base_name(name)
                out.write(".text.%s\n.text.%s.*\n" % (name, name))
    print("%d functions, %d bytes, in %s" % (len(functions), sum(sizes[f] for f in functions), target))


if __name__ == "__main__":
    main()
