"""Tavirelo from Python: the command line's calculations as functions returning plain dicts.

    import tavirelo
    bank = tavirelo.DataBank()            # found as tavirelo-cli finds it, or DataBank("banco.ban")
    result = bank.train({"feed": {"H2S": 60, "CO2": 5}}, air_for_ratio=2.0)
    result["recovery"]

Each function takes a case as a dict (the case file's keys) and keyword settings named as the
command's options (``--air-for-ratio 2`` is ``air_for_ratio=2.0``, ``--unrestricted`` is
``unrestricted=True``, ``--condensers-c 170,160`` is ``condensers_c=[170, 160]``), and returns
what the command's ``--json`` prints, as a dict (sweep and train_sweep: a list). Bad input raises ValueError, a
missing or unsound data bank OSError, each with the command line's message; a calculation that
stopped on a numeric failure raises FloatingPointError. A solve that fails, or a train that
stops at a unit without an answer, is no error: its status is in the result. A keyword that is a
Python word takes a trailing underscore (``from_=300`` is ``--from 300``). The calculations run without the interpreter lock, so threads calling
them run at once.
"""

import json
import os

from . import _tavirelo

__all__ = ["DataBank"]

_HERE = os.path.dirname(os.path.abspath(__file__))


class DataBank:
    """The data bank the calculations use, and the calculations.

    The file is read once, when the first DataBank of it is made in the process, and shared by
    every later call and DataBank naming it (a study's workers included); a file written since is
    read again."""

    def __init__(self, path=None):
        requested = None if path is None else os.fspath(path)
        self.path = _tavirelo.find_bank(requested, _HERE)

    def __repr__(self):
        return "tavirelo.DataBank(%r)" % self.path

    def __reduce__(self):
        # Sent to another process (a Dask worker) by its path, loaded there.
        return (DataBank, (self.path,))

    def run(self, command, case=None, **options):
        """Any command of tavirelo-cli by its name, as the named functions below."""
        case_json = None if case is None else json.dumps(case, allow_nan=False)
        named = {key[:-1] if key.endswith("_") else key: value for key, value in options.items()}
        return _tavirelo.run(
            command, case_json, json.dumps(named, allow_nan=False), self.path, _HERE
        )

    def solve(self, case, **options):
        """One restricted equilibrium solve (``temperature_k`` required)."""
        return self.run("solve", case, **options)

    def report(self, case=None, **options):
        """The whole calculation run's figures (the default problem without a case)."""
        return self.run("report", case, **options)

    def furnace(self, case, **options):
        """The furnace's adiabatic temperature, and the oxidant for an H2S/SO2 ratio."""
        return self.run("furnace", case, **options)

    def train(self, case, **options):
        """The Claus train and its sulfur recovery."""
        return self.run("train", case, **options)

    def train_sweep(self, case, **options):
        """One train setting over a range (``setting``, ``from_``, ``to``, ``step`` and the
        train's settings, as tavirelo-cli train-sweep): a list of rows, one per value."""
        return self.run("train-sweep", case, **options)

    def sweep(self, case, **options):
        """Equilibrium over temperatures (``from_c``, ``to_c``, ``step_c``): a list of points."""
        return self.run("sweep", case, **options)

    def unit(self, case, **options):
        """The closed sulfur recovery unit: the train, the tail-gas unit and the recycle (as
        tavirelo-cli unit; ``no_tgtu=True`` the train alone)."""
        return self.run("unit", case, **options)
