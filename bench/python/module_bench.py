"""The Python module's speed: trains one after another and on threads (cases per second), and the
time of a call against the same train through the C++ entry point (batch_bench's
BM_TrainThroughTheEntryPointSharedBank) and in the core (BM_TrainInTheCore).

    PYTHONPATH=build/python python3 bench/python/module_bench.py [N]

Each figure is the best of a few rounds, with the processor time beside the wall time and the load
average: on a machine that other work shares, the wall times of several threads say as much about
that work as about the module, and equal processor time per case on one and on two threads says
that the calls do not hold each other up.
"""

import concurrent.futures
import os
import sys
import threading
import time

import tavirelo

CASE = {"feed": {"H2S": 90, "CO2": 5, "H2O": 5}}
ROUNDS = 3


def timed(run):
    """Wall and processor seconds of run(), the best of ROUNDS rounds."""
    best = None
    for _ in range(ROUNDS):
        wall, cpu = time.perf_counter(), time.process_time()
        run()
        took = (time.perf_counter() - wall, time.process_time() - cpu)
        best = took if best is None or took[0] < best[0] else best
    return best


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    bank = tavirelo.DataBank()

    def train(_=None):
        return bank.train(CASE, air_for_ratio=2)

    def one_after_another():
        for _ in range(n):
            train()

    for _ in range(20):  # warm
        train()
    one, one_cpu = timed(one_after_another)
    print("one thread: %.3f ms a train (processor %.3f ms), %.1f cases/s"
          % (1000 * one / n, 1000 * one_cpu / n, n / one))
    for threads in (2, 4):
        # Each thread its share of the trains: the module's own scaling.
        def shares():
            workers = [threading.Thread(target=lambda: [train() for _ in range(n // threads)])
                       for _ in range(threads)]
            for worker in workers:
                worker.start()
            for worker in workers:
                worker.join()

        took, cpu = timed(shares)
        print("%d threads: %.1f cases/s, %.2f times one thread (processor %.3f ms a train)"
              % (threads, n / took, one / took, 1000 * cpu / n))
        # The same through a pool, as a caller mapping cases would: its queue adds its own cost.
        with concurrent.futures.ThreadPoolExecutor(max_workers=threads) as pool:
            took, cpu = timed(lambda: list(pool.map(train, range(n))))
        print("%d threads, ThreadPoolExecutor.map: %.1f cases/s, %.2f times one thread "
              "(processor %.3f ms a train)" % (threads, n / took, one / took, 1000 * cpu / n))
    print("load average %.2f %.2f %.2f on %d processors" % (os.getloadavg() + (os.cpu_count(),)))


if __name__ == "__main__":
    main()
