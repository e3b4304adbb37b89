"""The Python module's speed: trains one after another and on threads (cases per second), and the
time of a call against the same train through the C++ entry point (batch_bench's
BM_TrainThroughTheEntryPoint) and in the core (BM_TrainInTheCore).

    PYTHONPATH=build/python python3 bench/python/module_bench.py [N]
"""

import concurrent.futures
import sys
import time

import tavirelo

CASE = {"feed": {"H2S": 90, "CO2": 5, "H2O": 5}}


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    bank = tavirelo.DataBank()
    bank.train(CASE, air_for_ratio=2)  # warm
    start = time.perf_counter()
    for _ in range(n):
        bank.train(CASE, air_for_ratio=2)
    one = time.perf_counter() - start
    print("one thread: %.3f ms a train, %.1f cases/s" % (1000 * one / n, n / one))
    for threads in (2, 4):
        with concurrent.futures.ThreadPoolExecutor(max_workers=threads) as pool:
            start = time.perf_counter()
            list(pool.map(lambda _: bank.train(CASE, air_for_ratio=2), range(n)))
            took = time.perf_counter() - start
        print("%d threads: %.1f cases/s, %.2f times one thread" % (threads, n / took, one / took))


if __name__ == "__main__":
    main()
