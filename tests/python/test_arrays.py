"""Array calls equal the scalar calls element by element, keep the shape of
their argument and name a refused element by its index."""

import numpy as np
import pytest

import pelvarin

pytestmark = pytest.mark.filterwarnings("ignore::pelvarin.ChannelWarning")

CHANNEL = pelvarin.Channel(bso=5.0, m=1.5, n=2.0, kst=35.0, Iso=0.001)
# Depths and discharges over decades, with critical depths beyond the
# solver's bracket among them (the results Ic and hs without a value).
DEPTHS = np.array([[0.05, 0.3, 1.0, 2.5], [7.0, 30.0, 90.0, 900.0]])
DISCHARGES = np.array([0.01, 0.5, 12.0, 300.0, 4000.0])


def same(a, b):
    return (a == b) or (a is None and np.isnan(b))


def test_uniform_flow_of_an_array_is_that_of_each_depth():
    flows = CHANNEL.uniform_flow(DEPTHS)
    assert flows.h.shape == DEPTHS.shape
    for index in np.ndindex(DEPTHS.shape):
        one = CHANNEL.uniform_flow(float(DEPTHS[index]))
        for name in pelvarin._core.RESULT_NAMES:
            assert same(getattr(one, name), getattr(flows, name)[index]), (index, name)
        assert one.warnings == flows.warnings[np.ravel_multi_index(index, DEPTHS.shape)]
    assert np.isnan(flows.hs).any() and any(flows.warnings)


def test_normal_depth_of_an_array_is_that_of_each_discharge():
    depths = CHANNEL.normal_depth(list(DISCHARGES))
    assert depths.shape == DISCHARGES.shape
    for Q, h in zip(DISCHARGES, depths):
        assert CHANNEL.normal_depth(float(Q)) == h


def test_profile_lengths_are_those_of_each_profile():
    hu = np.array([0.4, 1.2, 2.0, 3.5])
    beta = np.array([[1.0], [1.3]])
    lengths = CHANNEL.profile_lengths(12.0, hu, beta, l=50.0, Pa=4)
    assert lengths.length.shape == (2, 4)
    for i, j in np.ndindex(2, 4):
        p = CHANNEL.profile(12.0, float(hu[j]), float(beta[i, 0]), l=50.0, Pa=4)
        got = {name: getattr(lengths, name)[i, j] for name in ("hn", "hgr", "hb", "profile", "kind", "length", "direction")}
        assert got == {name: getattr(p, name) for name in got}, (i, j)
        assert lengths.downstream_length[i, j] == (p.downstream_length or 0)
        for name in ("jump", "jump_h1", "jump_h2"):
            assert same(getattr(p, name), getattr(lengths, name)[i, j]), (i, j, name)
        assert lengths.warnings[i * 4 + j] == p.warnings


def test_a_refused_element_is_named_by_its_index():
    depths = DEPTHS.copy()
    depths[1, 2] = -1.0
    with pytest.raises(pelvarin.InputError) as refused:
        CHANNEL.uniform_flow(depths)
    assert (refused.value.field, refused.value.index) == ("h", (1, 2))
    with pytest.raises(pelvarin.InputError) as refused:
        CHANNEL.normal_depth([3.0, 0.0])
    assert (refused.value.field, refused.value.index) == ("Q", 1)
    with pytest.raises(pelvarin.InputError) as refused:
        CHANNEL.profile_lengths([3.0, 4.0, 5.0], [1.0, 2.0, 1001.0])
    assert (refused.value.field, refused.value.index) == ("hu", 2)


def test_arrays_of_other_kinds_are_refused_as_types():
    for bad in (["1.0", "x"], [1.0, None], np.array([1 + 2j]), [[1.0], [2.0, 3.0]]):
        with pytest.raises((TypeError, ValueError)):
            CHANNEL.uniform_flow(bad)
    assert CHANNEL.uniform_flow(np.array([], dtype=float)).Q.shape == (0,)
