"""tavirelo.DataBank: each function gives what the command's --json prints, raises what the
command line says, and runs from several threads at once."""

import concurrent.futures
import json
import math
import pickle

import pytest

import tavirelo
from conftest import BANK, SMALL_CASE, cli

# (function, options, the same options on the command line)
CALLS = [
    ("train", {}, []),
    ("train", {"air_for_ratio": 2.0, "converters": 3, "condensers_c": [165, 155]},
     ["--air-for-ratio", "2", "--converters", "3", "--condensers-c", "165,155"]),
    ("train", {"air_for_ratio": True}, ["--air-for-ratio"]),
    ("furnace", {"oxidant_mol": 20.5, "heat_loss_percent": 3}, ["--oxidant-mol", "20.5",
                                                                "--heat-loss-percent", "3"]),
    ("furnace", {"air_for_ratio": 1.5, "oxidant_o2": 0.5}, ["--air-for-ratio", "1.5",
                                                            "--oxidant-o2", "0.5"]),
    ("solve", {"temperature_k": 1100.5, "unrestricted": True},
     ["--temperature-k", "1100.5", "--unrestricted"]),
    ("solve", {"temperature_k": 100.0}, ["--temperature-k", "100"]),  # a solve that fails
    # Its messages in Spanish: text beyond ASCII.
    ("solve", {"temperature_k": 100.0, "lang": "es"}, ["--temperature-k", "100", "--lang", "es"]),
    ("sweep", {"from_c": 900, "to_c": 1000, "step_c": 50, "pressure_atm": [1, 2.5]},
     ["--from-c", "900", "--to-c", "1000", "--step-c", "50", "--pressure-atm", "1", "2.5"]),
    ("report", {}, []),
    ("train_sweep", {"setting": "boiler_C", "from_": 300, "to": 320, "step": 10,
                     "air_for_ratio": 2.0},
     ["--setting", "boiler_C", "--from", "300", "--to", "320", "--step", "10",
      "--air-for-ratio", "2"]),
    ("unit", {"air_for_tail_ratio": 2.0, "h2s_slip_ppmv": 20},
     ["--air-for-tail-ratio", "2", "--h2s-slip-ppmv", "20"]),
    ("unit", {"air_for_ratio": 2.0, "no_tgtu": True}, ["--air-for-ratio", "2", "--no-tgtu"]),
]


@pytest.mark.parametrize("command,options,args", CALLS)
def test_each_function_gives_the_commands_json_exactly(bank, tmp_path, command, options, args):
    status, out, err, _ = cli([command.replace("_", "-")] + args + ["--json"], SMALL_CASE,
                              tmp_path)
    # 4: a train without oxidant stops at the furnace, after printing what it computed.
    assert status == 0 or (status == 4 and command == "train" and not options), err
    expected = json.loads(out)
    got = getattr(bank, command)(SMALL_CASE, **options)
    # Equal number for number, keys in the same order.
    assert json.dumps(got) == json.dumps(expected)


def test_a_failed_solve_returns_its_status(bank):
    result = bank.solve(SMALL_CASE, temperature_k=100.0)
    assert result["status"] != 1
    assert result["messages"]


def test_a_train_that_stops_returns_its_status(bank):
    result = bank.train({"feed": {"H2S": 90.0, "CO2": 5.0, "H2O": 5.0}})
    assert result["status"] == -1
    assert result["message"]
    assert result["feed_sulfur_mol"] == 90.0


def test_report_without_a_case_is_the_default_problem(bank, tmp_path):
    status, out, err, _ = cli(["report", "--json"], None, tmp_path)
    assert status == 0, err
    assert bank.report() == json.loads(out)


@pytest.mark.parametrize("command,case,options,args,kind", [
    ("train", {"feed": {"H2S": -1.0}}, {}, [], ValueError),
    ("train", {"feed": {"XX": 1.0}}, {}, [], ValueError),
    ("train", {"pressure_atm": 1.0}, {}, [], ValueError),
    ("train", SMALL_CASE, {"converters": 9}, ["--converters", "9"], ValueError),
    ("train", SMALL_CASE, {"hydrolysis": 1.5}, ["--hydrolysis", "1.5"], ValueError),
    ("furnace", SMALL_CASE, {"oxidant_o2": 0.1}, ["--oxidant-o2", "0.1"], ValueError),
    ("sweep", SMALL_CASE, {"from_c": 900, "to_c": 800, "step_c": 50},
     ["--from-c", "900", "--to-c", "800", "--step-c", "50"], ValueError),
    ("train", SMALL_CASE, {"no_such_option": 1}, ["--no-such-option", "1"], ValueError),
])
def test_bad_input_raises_with_the_command_lines_message(bank, tmp_path, command, case, options,
                                                         args, kind):
    status, _, err, path = cli([command] + args + ["--json"], case, tmp_path)
    assert status == 2
    expected = err.strip().removeprefix("tavirelo-cli: ").replace(str(path), "case")
    with pytest.raises(kind) as raised:
        getattr(bank, command)(case, **options)
    assert str(raised.value) == expected


def test_what_is_no_case_or_option_is_refused(bank):
    for call in (lambda: bank.train([1, 2]),
                 lambda: bank.train(SMALL_CASE, bank="other.ban"),
                 lambda: bank.train(SMALL_CASE, boiler_c={"a": 1}),
                 lambda: bank.train({"feed": {"H2S": math.nan}}),
                 lambda: bank.run("no-such-command", SMALL_CASE)):
        with pytest.raises(ValueError):
            call()


def test_a_missing_bank_raises_oserror(tmp_path):
    with pytest.raises(OSError) as raised:
        tavirelo.DataBank(tmp_path / "none.ban").train(SMALL_CASE)
    assert "none.ban" in str(raised.value)
    (tmp_path / "short.ban").write_bytes(b"\0" * 100)
    with pytest.raises(OSError):
        tavirelo.DataBank(tmp_path / "short.ban").train(SMALL_CASE)


def test_the_bank_is_found_as_the_command_line_finds_it():
    # Beside the module in a build, where the installed one is in a package.
    assert tavirelo.DataBank().path.endswith("banco.ban")


def test_results_and_banks_pickle(bank):
    result = bank.train(SMALL_CASE, air_for_ratio=2.0)
    assert pickle.loads(pickle.dumps(result)) == result
    again = pickle.loads(pickle.dumps(bank))
    assert again.path == bank.path
    assert again.train(SMALL_CASE, air_for_ratio=2.0) == result


def test_threads_give_what_one_call_at_a_time_gives(bank):
    cases = [{"feed": {"H2S": 40.0 + i, "CO2": 5.0, "H2O": 5.0}} for i in range(12)]
    one_by_one = [bank.train(case, air_for_ratio=2.0) for case in cases]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        at_once = list(pool.map(lambda case: bank.train(case, air_for_ratio=2.0), cases))
    assert at_once == one_by_one
