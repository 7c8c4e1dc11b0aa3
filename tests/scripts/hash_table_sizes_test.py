#!/usr/bin/env python3
"""The foundation library's hash table sizes (foundation/hash_map.h) against
a sieve: 7, then each the smallest prime at least twice the one before plus
3, while it fits 31 bits, and last 2147483647."""
import os
import re
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def primes_below(n):
    sieve = bytearray([1]) * n
    sieve[0:2] = b"\x00\x00"
    for i in range(2, int(n ** 0.5) + 1):
        if sieve[i]:
            sieve[i * i::i] = bytearray(len(range(i * i, n, i)))
    return sieve


class HashTableSizes(unittest.TestCase):
    def test_sizes_follow_the_rule(self):
        text = open(os.path.join(ROOT, "foundation", "hash_map.h")).read()
        body = re.search(r"kHashTableSizes = \{(.*?)\};", text, re.S).group(1)
        table = [int(v) for v in re.findall(r"(\d+)u", body)]
        # Primes up to the square root of 2^31 decide primality by trial.
        small = [i for i, p in enumerate(primes_below(46341)) if p]

        def is_prime(n):
            return n > 1 and all(n % p for p in small if p * p <= n)

        want = [7]
        while True:
            c = 2 * want[-1] + 3
            while not is_prime(c):
                c += 1
            if c > 2**31 - 1:
                break
            want.append(c)
        want.append(2**31 - 1)
        self.assertEqual(len(want), 29)
        self.assertEqual(table, want)


if __name__ == "__main__":
    unittest.main()
