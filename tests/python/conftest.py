"""Shared by the module's tests: the data bank, the program, and a case."""

import json
import os
import subprocess

import pytest

import tavirelo

CLI = os.environ["TAV_CLI"]
BANK = os.environ["TAV_BANK_FILE"]

SMALL_CASE = {"feed": {"H2S": 60.0, "CO2": 5.0, "H2O": 5.0, "N2": 1.0}}


@pytest.fixture(scope="session")
def bank():
    return tavirelo.DataBank(BANK)


def cli(args, case=None, tmp_path=None):
    """The program's run on the case written to a file: (exit status, stdout, stderr, path)."""
    path = None
    if case is not None:
        path = tmp_path / "case.json"
        path.write_text(json.dumps(case), encoding="utf-8")
        args = [args[0], "--problem", str(path)] + args[1:]
    done = subprocess.run([CLI] + args + ["--bank", BANK], capture_output=True, text=True,
                          cwd=tmp_path, check=False)
    return done.returncode, done.stdout, done.stderr, path
