#!/usr/bin/env python3
"""The link-order script on small planted profiles: it reads self costs and calls of
the benchmark's own functions from a callgrind file, chains callees after their
busiest callers within the size limit, leaves cold functions out, and tells a link
that follows the list from one that does not."""
import importlib.util
import os
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "battle_layout.py")
spec = importlib.util.spec_from_file_location("battle_layout", SCRIPT)
layout = importlib.util.module_from_spec(spec)
spec.loader.exec_module(layout)

# Two objects: the benchmark and libc. Names are given once with their number, then
# by number alone, as callgrind writes them; a call line is followed by the call's
# inclusive cost, which is not the caller's own.
PROFILE = """version: 1
events: Ir
ob=(1) /bin/bench
fn=(1) main
0x10 5
cfn=(2) hot
calls=40 0x20
0x11 900
cob=(2) /lib/libc.so
cfn=(3) memcpy
calls=7 0x30
0x12 70
fn=(2)
0x20 800
0x21 100
cfn=(4) leaf
calls=30 0x40
0x22 300
fn=(4)
0x40 300
ob=(2)
fn=(3)
0x30 70
"""


class ReadProfile(unittest.TestCase):
    def test_self_costs_and_calls_of_the_binary_only(self):
        with tempfile.NamedTemporaryFile("w", suffix=".cg", delete=False) as f:
            f.write(PROFILE)
        try:
            self_ir, calls = layout.read_profile(f.name, "/bin/bench")
        finally:
            os.remove(f.name)
        self.assertEqual(dict(self_ir), {"main": 5, "hot": 900, "leaf": 300})
        # The call into libc is not the binary's to lay out.
        self.assertEqual(dict(calls), {("main", "hot"): 40, ("hot", "leaf"): 30})


class Order(unittest.TestCase):
    def order(self, self_ir, calls, sizes, battles=1):
        return layout.order(self_ir, calls, sizes, battles)

    def test_callees_follow_their_busiest_caller(self):
        self_ir = {"a": 1000, "b": 900, "c": 800, "d": 700}
        # c is called by a more often than by b: it joins a's chain, not b's.
        calls = {("a", "c"): 50, ("b", "c"): 10, ("b", "d"): 5}
        sizes = {"a": 100, "b": 100, "c": 100, "d": 100}
        self.assertEqual(self.order(self_ir, calls, sizes), ["a", "c", "b", "d"])

    def test_chains_stop_at_the_size_limit_and_go_by_density(self):
        big = layout.kMaxChainBytes
        self_ir = {"caller": 1000, "huge": 900, "small": 800}
        calls = {("caller", "huge"): 10, ("caller", "small"): 10}
        sizes = {"caller": 100, "huge": big, "small": 100}
        # huge would overflow the chain and stands alone; with the least work per
        # byte it goes last.
        self.assertEqual(self.order(self_ir, calls, sizes), ["caller", "small", "huge"])

    def test_cold_and_unknown_functions_are_left_out(self):
        battles = 10
        cold = int(layout.kMinInstrsPerBattle * battles) - 1
        self_ir = {"hot": 5000, "cold": cold, "gone": 5000}
        sizes = {"hot": 64, "cold": 64}
        self.assertEqual(self.order(self_ir, {}, sizes, battles), ["hot"])

    def test_recursion_does_not_chain_a_function_to_itself(self):
        self.assertEqual(self.order({"r": 100}, {("r", "r"): 99}, {"r": 10}), ["r"])


class FollowsList(unittest.TestCase):
    def test_cases(self):
        names = ["f%d" % i for i in range(20)]
        in_order = {n: 16 * i for i, n in enumerate(names)}
        reversed_order = {n: 16 * (20 - i) for i, n in enumerate(names)}
        one_step_back = dict(in_order, f10=0)
        aliases = dict(in_order, f5=in_order["f4"])
        mostly_gone = {n: a for n, a in in_order.items() if n in ("f1", "f2")}
        cases = [
            ("the list's order", in_order, True),
            ("the order turned round", reversed_order, False),
            ("one function placed elsewhere", one_step_back, True),
            ("two names at one address", aliases, True),
            ("most names renamed away", mostly_gone, False),
            ("no names at all", {}, False),
        ]
        for what, address, expected in cases:
            with self.subTest(what):
                self.assertEqual(layout.follows_list(address, names)[0], expected)

    def test_link_time_local_names_match_their_listed_base(self):
        self.assertEqual(layout.base_name("_ZN12_GLOBAL__N_13fooEv.lto_priv.3"), "_ZN12_GLOBAL__N_13fooEv")
        self.assertEqual(layout.base_name("_Z3barv.constprop.0"), "_Z3barv.constprop.0")


if __name__ == "__main__":
    unittest.main()
