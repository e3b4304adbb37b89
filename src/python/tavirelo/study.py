"""Studies of many cases: Monte Carlo over spread inputs, and sensitivity to one setting.

Every sample is drawn before anything is computed, by the core as the window's study draws it, with
the generator and spreads of ``random.Random(seed)`` (a whole number), so a study
gives the same samples and the same results bit for bit whatever runs it: local threads, or the
workers of a ``dask.distributed`` client, however many.

    from tavirelo import study
    out = study.monte_carlo(case, {"feed.H2S": {"normal": 3.0},
                                   "feed.CO2": {"uniform": [3.0, 7.0]},
                                   "inlet_temperature_C": {"triangular": [20, 25, 40]}},
                            n=500, seed=1, options={"air_for_ratio": 2.0})
    out["percentiles"]["recovery"]["p5"]

A sample whose calculation cannot run (a feed drawn negative, say) keeps its place: its result is
``{"exit": 2, "error": "..."}`` as a batch line gives it, and the study goes on; a solve that fails
is a result like any other, with its status.
"""

import concurrent.futures
import copy
import json
import math
import os

from . import DataBank, _tavirelo

__all__ = ["monte_carlo", "sensitivity", "percentiles"]

# Exit statuses of the command line, by the exception the module raises.
_EXIT_STATUS = ((ValueError, 2), (OSError, 3), (FloatingPointError, 4))


def monte_carlo(case, spreads, n, seed, command="train", options=None, client=None, bank=None,
                chunk_size=None):
    """``n`` samples of ``case`` with the values at the key paths of ``spreads`` drawn from their
    spreads (``{"normal": sd}`` around the case's value, ``{"uniform": [low, high]}``,
    ``{"triangular": [low, mode, high]}``), each run through ``command`` with ``options``.

    Returns ``{"samples": [case], "results": [result], "percentiles": {figure: {"p5", "p50",
    "p95"}}}``. ``client``: a dask.distributed Client whose workers compute the samples in chunks
    (of ``chunk_size``; by default about four chunks a worker); without one, local threads.
    ``bank``: a DataBank or its path (else found as the command line finds it; on a cluster every
    worker must find it at that path).
    """
    if not isinstance(n, int) or isinstance(n, bool) or n < 0:
        raise ValueError("n must be a whole number of at least 0, not %r" % (n,))
    if not isinstance(seed, int) or isinstance(seed, bool) or abs(seed) >= 2 ** 64:
        raise ValueError("seed must be a whole number below 2**64 in size, not %r" % (seed,))
    for path, spread in _items(spreads, "spreads"):
        _spread(path, spread)
    # Drawn by the core, as the window draws them: random.Random(seed)'s generator and spreads.
    text = _tavirelo.draw_samples(json.dumps(case, allow_nan=False),
                                  json.dumps(spreads, allow_nan=False), n, abs(seed))
    samples = json.loads(text)
    return _study(samples, command, options, client, bank, chunk_size)


def sensitivity(case, setting, values, command="train", options=None, client=None, bank=None,
                chunk_size=None):
    """``case`` with the value at the key path ``setting`` (``"feed.H2S"``,
    ``"inlet_temperature_C"``, ``"train.boiler_temperature_C"``) set to each of ``values`` in
    turn; the same shape as monte_carlo."""
    _check_path(setting)
    samples = []
    for value in values:
        sample = copy.deepcopy(case)
        _set(sample, setting, value)
        samples.append(sample)
    return _study(samples, command, options, client, bank, chunk_size)


def percentiles(results, levels=(5, 50, 95)):
    """The 5th, 50th and 95th percentiles (linear between ranks) of each headline figure of the
    results that have it: ``recovery``, ``furnace_temperature_K`` and, where the results give
    the stack, ``stack_so2_ppmv_dry`` and ``stack_so2_kg_h``; ``count`` is how many had it."""
    figures = {}
    for result in results:
        for name, value in _figures(result):
            figures.setdefault(name, []).append(value)
    summary = {}
    for name, values in figures.items():
        values.sort()
        row = {"p%g" % level: _percentile(values, level) for level in levels}
        row["count"] = len(values)
        summary[name] = row
    return summary


# ---- computing ----


def _study(samples, command, options, client, bank, chunk_size):
    options = dict(options or {})
    bank_path = bank.path if isinstance(bank, DataBank) else bank
    if bank_path is not None:
        bank_path = os.fspath(bank_path)
    if client is None:
        results = _run_local(samples, command, options, bank_path)
    else:
        results = _run_on(client, samples, command, options, bank_path, chunk_size)
    return {"samples": samples, "results": results, "percentiles": percentiles(results)}


def _run_one(bank, command, sample, options):
    try:
        return bank.run(command, sample, **options)
    except Exception as error:  # the row keeps its failure, the study goes on
        for kind, status in _EXIT_STATUS:
            if isinstance(error, kind):
                return {"exit": status, "error": str(error)}
        return {"exit": 1, "error": "%s: %s" % (type(error).__name__, error)}


def _run_chunk(samples, command, options, bank_path):
    """One chunk on a worker (a module-level function, so that workers import it by name)."""
    bank = DataBank(bank_path)
    return [_run_one(bank, command, sample, options) for sample in samples]


def _run_local(samples, command, options, bank_path):
    bank = DataBank(bank_path)  # a bank that cannot be used fails here, before any sample
    # The calculations release the interpreter lock: threads run them at once.
    workers = max(1, min(os.cpu_count() or 1, len(samples)))
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        return list(pool.map(lambda sample: _run_one(bank, command, sample, options), samples))


def _run_on(client, samples, command, options, bank_path, chunk_size):
    if not samples:
        return []
    if chunk_size is None:
        workers = max(1, len(client.scheduler_info().get("workers", {})))
        chunk_size = max(1, math.ceil(len(samples) / (4 * workers)))
    chunks = [samples[i:i + chunk_size] for i in range(0, len(samples), chunk_size)]
    futures = client.map(_run_chunk, chunks, command=command, options=options,
                         bank_path=bank_path, pure=False)
    results = []
    for chunk in client.gather(futures):
        results.extend(chunk)
    return results


# ---- spreads and key paths ----


def _items(mapping, what):
    if not isinstance(mapping, dict):
        raise ValueError("%s must be a dict, not %r" % (what, mapping))
    return list(mapping.items())


def _number(value, what):
    if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value):
        raise ValueError("%s must be a finite number, not %r" % (what, value))
    return float(value)


def _spread(path, spread):
    _check_path(path)
    if not isinstance(spread, dict) or len(spread) != 1:
        raise ValueError("the spread of %r must be one of {\"normal\": sd}, {\"uniform\": "
                         "[low, high]}, {\"triangular\": [low, mode, high]}, not %r"
                         % (path, spread))
    (kind, values), = spread.items()
    if kind == "normal":
        sd = _number(values, "the standard deviation of %r" % path)
        if sd < 0:
            raise ValueError("the standard deviation of %r must not be negative, not %r"
                             % (path, values))
        return kind, sd
    size = {"uniform": 2, "triangular": 3}.get(kind)
    if size is None:
        raise ValueError("unknown spread %r for %r (normal, uniform or triangular)" % (kind, path))
    if not isinstance(values, (list, tuple)) or len(values) != size:
        raise ValueError("the %s spread of %r takes %d numbers, not %r"
                         % (kind, path, size, values))
    numbers = [_number(v, "the %s spread of %r" % (kind, path)) for v in values]
    if numbers != sorted(numbers):
        raise ValueError("the %s spread of %r must be in rising order (%s), not %r"
                         % (kind, path, "low, high" if size == 2 else "low, mode, high", values))
    return kind, numbers


def _check_path(path):
    if not isinstance(path, str) or not path or any(not key for key in path.split(".")):
        raise ValueError("a case key path such as \"feed.H2S\" is needed, not %r" % (path,))


def _set(case, path, value):
    keys = path.split(".")
    node = case
    for key in keys[:-1]:
        node = node.setdefault(key, {})
        if not isinstance(node, dict):
            raise ValueError("%r: %r is not an object in the case" % (path, key))
    node[keys[-1]] = value


# ---- headline figures ----


def _finite(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool) and math.isfinite(value)


def _figures(result):
    if not isinstance(result, dict):
        return
    if _finite(result.get("recovery")):
        yield "recovery", float(result["recovery"])
    furnace = result.get("adiabatic_temperature_K")
    for stage in result.get("stages") or []:
        if isinstance(stage, dict) and stage.get("unit") == "furnace":
            furnace = stage.get("temperature_out_K")
            break
    if _finite(furnace) and result.get("status") == 1:
        yield "furnace_temperature_K", float(furnace)
    stack = result.get("stack")
    if isinstance(stack, dict):
        for key in ("so2_ppmv_dry", "so2_kg_h"):
            if _finite(stack.get(key)):
                yield "stack_" + key, float(stack[key])


def _percentile(ordered, level):
    if not ordered:
        return None
    return _tavirelo.percentile(ordered, level)
