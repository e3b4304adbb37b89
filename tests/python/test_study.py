"""tavirelo.study: samples drawn from the seed alone, the same results on a Dask cluster as on
local threads, failures kept in their rows, percentiles of the headline figures."""

import math
import pickle
import random

import pytest

from tavirelo import study
from conftest import BANK, SMALL_CASE

SPREADS = {"feed.H2S": {"normal": 3.0},
           "feed.CO2": {"uniform": [3.0, 7.0]},
           "inlet_temperature_C": {"triangular": [20, 25, 40]}}
OPTIONS = {"air_for_ratio": 2.0}


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    distributed = pytest.importorskip("distributed")
    # The workers' scratch folder of this run alone: another run's cluster on the same machine
    # does not share (and clean up) it.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None,
                                  local_directory=str(tmp_path_factory.mktemp("dask"))) as cluster:
        with distributed.Client(cluster) as connected:
            yield connected


def test_two_worker_processes_give_what_local_threads_give_bit_for_bit(client):
    local = study.monte_carlo(SMALL_CASE, SPREADS, 200, 7, options=OPTIONS, bank=BANK)
    spread = study.monte_carlo(SMALL_CASE, SPREADS, 200, 7, options=OPTIONS, bank=BANK,
                               client=client)
    assert pickle.dumps(spread) == pickle.dumps(local)  # every float, bit for bit
    assert len(local["results"]) == 200
    assert all(result["status"] == 1 for result in local["results"])
    assert local["percentiles"]["recovery"]["count"] == 200
    # Small chunks, spread over both workers, change nothing.
    chunked = study.monte_carlo(SMALL_CASE, SPREADS, 200, 7, options=OPTIONS, bank=BANK,
                                client=client, chunk_size=3)
    assert pickle.dumps(chunked) == pickle.dumps(local)


def test_a_sample_that_fails_keeps_its_row_on_the_cluster_as_on_threads(client):
    # With this seed and spread exactly one of the 200 feeds is drawn negative (sample 44).
    spreads = dict(SPREADS, **{"feed.H2S": {"normal": 20.0}})
    local = study.monte_carlo(SMALL_CASE, spreads, 200, 7, options=OPTIONS, bank=BANK)
    spread = study.monte_carlo(SMALL_CASE, spreads, 200, 7, options=OPTIONS, bank=BANK,
                               client=client)
    assert pickle.dumps(spread) == pickle.dumps(local)
    failed = [i for i, result in enumerate(local["results"]) if "exit" in result]
    assert failed == [44]
    drawn = local["samples"][44]["feed"]["H2S"]
    assert drawn < 0
    assert local["results"][44] == {
        "exit": 2, "error": "case: \"feed.H2S\" must not be negative, not %s" % repr(drawn)}
    assert all(r["status"] == 1 for i, r in enumerate(local["results"]) if i != 44)
    assert local["percentiles"]["recovery"]["count"] == 199
    assert pickle.loads(pickle.dumps(local)) == local


def test_a_failing_case_keeps_its_row_and_the_study_goes_on(client):
    values = [50.0, -1.0, 70.0, 0.0]  # a negative feed is refused; no H2S leaves no train
    local = study.sensitivity(SMALL_CASE, "feed.H2S", values, options=OPTIONS, bank=BANK)
    spread = study.sensitivity(SMALL_CASE, "feed.H2S", values, options=OPTIONS, bank=BANK,
                               client=client)
    assert pickle.dumps(spread) == pickle.dumps(local)
    results = local["results"]
    assert [sample["feed"]["H2S"] for sample in local["samples"]] == values
    assert results[1] == {"exit": 2, "error": "case: \"feed.H2S\" must not be negative, not -1.0"}
    assert results[0]["status"] == 1 and results[2]["status"] == 1
    assert results[0]["recovery"] != results[2]["recovery"]
    assert "status" in results[3] or results[3]["exit"] == 2
    assert local["percentiles"]["recovery"]["count"] == 2 + (results[3].get("status") == 1)


def test_samples_come_from_the_seed_alone():
    draws = study.monte_carlo(SMALL_CASE, SPREADS, 50, 11, options=OPTIONS, bank=BANK)
    again = study.monte_carlo(SMALL_CASE, SPREADS, 50, 11, options=OPTIONS, bank=BANK)
    other = study.monte_carlo(SMALL_CASE, SPREADS, 50, 12, options=OPTIONS, bank=BANK)
    assert draws == again
    assert draws["samples"] != other["samples"]
    # Drawn as described: one generator, the spreads in order, sample after sample.
    rng = random.Random(11)
    for sample in draws["samples"]:
        assert sample["feed"]["H2S"] == rng.normalvariate(60.0, 3.0)
        assert sample["feed"]["CO2"] == rng.uniform(3.0, 7.0)
        assert sample["inlet_temperature_C"] == rng.triangular(20, 40, 25)
        assert 20 <= sample["inlet_temperature_C"] <= 40
        assert sample["feed"]["H2O"] == 5.0 and sample["feed"]["N2"] == 1.0
    assert SMALL_CASE == {"feed": {"H2S": 60.0, "CO2": 5.0, "H2O": 5.0, "N2": 1.0}}
    # Each result is the train of its own sample.
    from tavirelo import DataBank
    assert draws["results"][3] == DataBank(BANK).train(draws["samples"][3], **OPTIONS)


@pytest.mark.parametrize("seed", [0, 1, 2 ** 32, 2 ** 40 + 5, 2 ** 64 - 1, -9])
def test_the_cores_draws_are_pythons_for_any_seed(seed):
    # The core draws the samples (the window draws the same); Python's generator is the reference.
    spreads = {"feed.COS": {"normal": 0.5}, "train.boiler_C": {"triangular": [300, 300, 330]},
               "feed.H2S": {"uniform": [55, 65]}}
    samples = study.monte_carlo(SMALL_CASE, spreads, 40, seed, bank=BANK, command="furnace",
                                options={"air_for_ratio": 2.0})["samples"]
    rng = random.Random(seed)
    for sample in samples:
        assert sample["feed"]["COS"] == rng.normalvariate(0.0, 0.5)  # left out of the case: 0
        assert sample["train"]["boiler_C"] == rng.triangular(300, 330, 300)
        assert sample["feed"]["H2S"] == rng.uniform(55, 65)


def test_seeds_that_are_no_whole_number_are_refused():
    for seed in (1.5, "1", None, True, 2 ** 64):
        with pytest.raises(ValueError):
            study.monte_carlo(SMALL_CASE, {"feed.H2S": {"normal": 1.0}}, 2, seed, bank=BANK)


def test_percentiles_are_linear_between_ranks():
    results = [{"recovery": r} for r in (0.5, 0.1, 0.4, 0.2, 0.3)] + [{"exit": 2, "error": "x"}]
    got = study.percentiles(results)["recovery"]
    assert got["count"] == 5
    assert got["p50"] == 0.3
    assert math.isclose(got["p5"], 0.1 + 0.2 * 0.1)
    assert math.isclose(got["p95"], 0.4 + 0.8 * 0.1)
    stack = study.percentiles([{"status": 1, "stack": {"so2_ppmv_dry": 250.0, "so2_kg_h": 3.0}}])
    assert stack["stack_so2_ppmv_dry"]["p50"] == 250.0
    assert stack["stack_so2_kg_h"]["p5"] == 3.0


@pytest.mark.parametrize("spreads", [
    {"feed.H2S": {"normal": -1.0}},
    {"feed.H2S": {"uniform": [7.0, 3.0]}},
    {"feed.H2S": {"uniform": [3.0]}},
    {"inlet_temperature_C": {"triangular": [20, 45, 40]}},
    {"feed.H2S": {"lognormal": 1.0}},
    {"feed.H2S": {"normal": 1.0, "uniform": [1, 2]}},
    {"inlet_temperature_C": {"normal": 2.0}},  # no value in the case to spread around
    {"": {"normal": 1.0}},
    {"feed.H2S": {"normal": math.inf}},
])
def test_bad_spreads_are_refused_before_any_calculation(spreads):
    with pytest.raises(ValueError):
        study.monte_carlo(SMALL_CASE, spreads, 5, 1, bank=BANK)


def test_a_missing_bank_fails_the_study_at_once(tmp_path):
    with pytest.raises(OSError):
        study.monte_carlo(SMALL_CASE, SPREADS, 5, 1, bank=tmp_path / "none.ban")
