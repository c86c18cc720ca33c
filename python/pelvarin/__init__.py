"""Pelvarin and Quostel for scripts and notebooks.

The open-channel hydraulics of a prismatic trapezoidal channel, computed by
the programs' own commands (compiled into ``pelvarin._core``), with the same
bits as the console programs ``pelvarin`` and ``quostel``. SI units
throughout:

    bso  bed width                          [m]
    m, n bank slopes, horizontal : vertical [-]
    kst  Strickler coefficient              [m^(1/3)/s]
    Iso  bed slope                          [-]
    h    water depth                        [m]
    Q    discharge                          [m^3/s]
    beta energy (and momentum) coefficient  [-]

A refused input raises :class:`InputError` (a ``ValueError``) with the
program's German message and the field's name; a warning the program shows
and goes on from is issued as :class:`ChannelWarning`, or, where the call
answers a record, listed in the record's ``warnings`` (those of the results;
a high kst or Iso is always a ``ChannelWarning``).

Quostel's calls (uniform flow at a depth and what is solved from a given
discharge) check the channel as Quostel does (bso above 0); Pelvarin's
(critical depth of the energy balance, specific force, sequent depth, the
profile and the report) as Pelvarin does (bso 0 allowed where a bank
slopes). :func:`chain` computes a chain of reaches from its text, as
``pelvarin --chain FILE`` does. The two programs also find the normal depth each its own way:
:meth:`Channel.normal_depth` is Quostel's (the depth whose uniform flow by
Quostel's velocity formula carries Q), ``Channel.profile(...).hn``
Pelvarin's.
"""

import math
import operator
import warnings as _warnings
from dataclasses import dataclass, replace

import numpy as np

from . import _core
from ._errors import ChannelWarning, InputError

__all__ = [
    "CHAIN_WARNINGS",
    "Chain",
    "ChainJump",
    "ChainJunction",
    "ChainReach",
    "Channel",
    "ChannelWarning",
    "InputError",
    "Profile",
    "ProfileLengths",
    "Solution",
    "UniformFlow",
    "chain",
    "report",
]

# The channel's fields, in the order the calls take them.
_CHANNEL_FIELDS = ("bso", "m", "n", "kst", "Iso")
# Pa is read as a 32-bit integer.
_PA_RANGE = range(-(2**31), 2**31)


def _number(name, value):
    """``value`` as a float; TypeError for what is not a real number. An
    integer beyond the range of a double becomes an infinity, which the
    program refuses as it refuses the text of such a number."""
    if value is None or isinstance(value, (str, bytes, bytearray, complex)):
        raise TypeError(f"{name} must be a real number, not {type(value).__name__}")
    try:
        return float(value)
    except OverflowError:
        return math.inf if value > 0 else -math.inf
    except (TypeError, ValueError):
        raise TypeError(f"{name} must be a real number, not {type(value).__name__}") from None


def _count(name, value):
    """An integer field: an int (not a float); one beyond 32 bits is given
    as 0, which the program refuses with the field's message."""
    if isinstance(value, bool):
        raise TypeError(f"{name} must be an integer, not bool")
    try:
        value = operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}") from None
    return value if value in _PA_RANGE else 0


def _array(name, value):
    """``value`` as a contiguous float64 array where it is one (a NumPy
    array of at least one dimension, a list or a tuple); None for a
    scalar."""
    if isinstance(value, np.ndarray) and value.ndim == 0:
        return None
    if not isinstance(value, (np.ndarray, list, tuple)):
        return None
    try:
        a = np.asarray(value)
    except (TypeError, ValueError):
        raise TypeError(f"{name} must be numbers") from None
    if a.dtype.kind not in "biuf":
        raise TypeError(f"{name} must be numbers, not {a.dtype}")
    return np.ascontiguousarray(a, dtype=np.float64)


def _warn(texts):
    for text in texts:
        _warnings.warn(text, ChannelWarning, stacklevel=3)


def _in_shape(call, shape, *args):
    """An array call on flattened arrays; a refused element is named by its
    index in ``shape``."""
    try:
        return call(*args)
    except InputError as error:
        if error.index is None or len(shape) <= 1:
            raise
        index = tuple(int(i) for i in np.unravel_index(error.index, shape))
        raise InputError(error.message, error.field, index) from None


@dataclass(frozen=True, eq=False)
class UniformFlow:
    """Uniform flow at depth h, as Quostel computes it (with --extra).

    Attributes (floats, or NumPy arrays of the depths' shape where h was an
    array; ``None``, in arrays NaN, where Quostel shows "-"):

    h    water depth [m]            v    mean velocity [m/s]
    Q    discharge [m^3/s]          hE   energy head h + v^2/2g [m]
    hgr  critical depth of Q [m]    hEm  minimum energy head, at hgr [m]
    Fr   v / sqrt(g hgr) [-]        A    wetted area [m^2]
    U    wetted perimeter [m]       R    hydraulic radius A/U [m]
    k    constant of the parabola y = k x^2 of equal area and top width [1/m]
    hp   height of that parabola at the banks [m]
    B    top width [m]              D    hydraulic depth A/B [m]
    FrD  v / sqrt(g D) [-]          Ic   critical slope [-]
    tau  bed shear stress [N/m^2]   F    specific force [m^3]
    hs   sequent depth of h [m]
    warnings  the warnings on the results (a tuple of texts; one tuple per
              element where h was an array)
    """

    h: object
    v: object
    Q: object
    hE: object
    hgr: object
    hEm: object
    Fr: object
    A: object
    U: object
    R: object
    k: object
    hp: object
    B: object
    D: object
    FrD: object
    Ic: object
    tau: object
    F: object
    hs: object
    warnings: object = ()


@dataclass(frozen=True, eq=False)
class Solution:
    """An input of uniform flow solved for a given discharge (Quostel's
    --solve): ``unknown`` its name (h, bso, m, n, m=n, kst or Iso),
    ``value`` the value found, ``channel`` the channel with it, ``h`` the
    depth [m], ``flow`` the :class:`UniformFlow` there."""

    unknown: str
    value: float
    channel: "Channel"
    h: float
    flow: UniformFlow


@dataclass(frozen=True, eq=False)
class Profile:
    """The water-surface profile from a control profile, as Pelvarin's
    --summary and --csv give it.

    hn, hgr, hb  normal depth, critical depth of Q and critical depth of
                 the energy balance (of sqrt(beta) Q; 0 for beta 0) [m]
    profile      "M1", "M2", "M3", "S1", "S2", "S3", "C1", "C3", or "-"
                 for uniform flow
    kind         "Stauweite" (backwater), "Senkungsweite" (drawdown), "Kein"
    length       backwater or drawdown length upstream [m]
    direction    "upstream" (M1, M2, S1) or "downstream" (M3, S2, S3)
    downstream_length  the length downstream [m]; None where marched upstream
    jump         station of the last depth before a hydraulic jump
                 (negative downstream) [m]; None where there is none
    jump_h1, jump_h2   the depths before and after the jump [m], or None
    warnings     the summary's warnings, a tuple of texts
    x, h, wsp, zs, A, v, hE   the 1 m march (NumPy arrays, 14999 stations):
                 distance (positive upstream) [m], depth [m], water level
                 [m], bed level [m], area [m^2], velocity [m/s], energy
                 level [m]
    """

    hn: float
    hgr: float
    hb: float
    profile: str
    kind: str
    length: int
    direction: str
    downstream_length: object
    jump: object
    jump_h1: object
    jump_h2: object
    warnings: tuple
    x: np.ndarray
    h: np.ndarray
    wsp: np.ndarray
    zs: np.ndarray
    A: np.ndarray
    v: np.ndarray
    hE: np.ndarray


@dataclass(frozen=True, eq=False)
class ProfileLengths:
    """The summary of many profiles, each attribute an array of the
    arguments' broadcast shape: hn, hgr, hb [m]; profile, kind, direction
    (texts as in :class:`Profile`); length and downstream_length [m]
    (integers, downstream_length 0 where marched upstream); jump, jump_h1,
    jump_h2 (NaN where there is no jump); warnings (a list of tuples, in
    the arrays' flat order)."""

    hn: np.ndarray
    hgr: np.ndarray
    hb: np.ndarray
    profile: np.ndarray
    kind: np.ndarray
    length: np.ndarray
    direction: np.ndarray
    downstream_length: np.ndarray
    jump: np.ndarray
    jump_h1: np.ndarray
    jump_h2: np.ndarray
    warnings: list


@dataclass(frozen=True)
class Channel:
    """A prismatic trapezoidal channel (a frozen value).

    bso  bed width [m]
    m, n the slopes of the two banks, horizontal : vertical [-]
    kst  Strickler coefficient [m^(1/3)/s]
    Iso  bed slope [-]

    Nothing is checked here: each call checks the channel as its program
    does, and refuses it with the program's message.
    """

    bso: float
    m: float
    n: float
    kst: float
    Iso: float

    def __post_init__(self):
        for name in _CHANNEL_FIELDS:
            object.__setattr__(self, name, _number(name, getattr(self, name)))

    def _fields(self):
        return (self.bso, self.m, self.n, self.kst, self.Iso)

    # ---- Quostel ----

    def uniform_flow(self, h):
        """Uniform flow at depth ``h`` [m] (a number or an array of
        depths), as Quostel with --extra computes it: a
        :class:`UniformFlow`."""
        depths = _array("h", h)
        if depths is None:
            h = _number("h", h)
            values, inputs, results = _core.uniform_flow(*self._fields(), h)
            _warn(inputs)
            return UniformFlow(h, *values, warnings=results)
        columns, inputs, results = _in_shape(
            _core.uniform_flow_array, depths.shape, *self._fields(), depths.ravel()
        )
        _warn(inputs)
        shaped = {name: columns[name].reshape(depths.shape) for name in _core.RESULT_NAMES}
        return UniformFlow(depths.copy(), warnings=results, **shaped)

    def normal_depth(self, Q):
        """The depth of uniform flow that carries ``Q`` [m^3/s] (a number
        or an array), Quostel's Q= (the 17 digits of --solve h) [m]."""
        discharges = _array("Q", Q)
        if discharges is None:
            h, inputs, results = _core.normal_depth(*self._fields(), _number("Q", Q))
            _warn(inputs + results)
            return h
        depths, inputs, results = _in_shape(
            _core.normal_depth_array, discharges.shape, *self._fields(), discharges.ravel()
        )
        _warn(inputs + tuple(dict.fromkeys(w for each in results for w in each)))
        return depths.reshape(discharges.shape)

    def solve(self, unknown, Q, **given):
        """Quostel's --solve: the value of ``unknown`` (``"h"``, ``"bso"``,
        ``"m"``, ``"n"``, ``"m=n"`` for both banks alike, ``"kst"`` or
        ``"Iso"``) at which uniform flow carries ``Q`` [m^3/s], the
        channel's own value of it left out. Give the depth as ``h=`` [m]
        where the unknown is not the depth. Answers a :class:`Solution`."""
        if not isinstance(unknown, str):
            raise TypeError("unknown must be a name: h, bso, m, n, m=n, kst or Iso")
        extra = set(given) - {"h"}
        if extra:
            raise TypeError(f"solve() takes the depth h= besides Q, not {', '.join(sorted(extra))}")
        h = given.get("h")
        h = None if h is None else _number("h", h)
        value, found, values, inputs, results = _core.solve(*self._fields(), unknown, _number("Q", Q), h)
        _warn(inputs)
        bso, m, n, kst, Iso, depth = found
        flow = UniformFlow(depth, *values, warnings=results)
        return Solution(unknown, value, Channel(bso, m, n, kst, Iso), depth, flow)

    # ---- Pelvarin ----

    def critical_depth(self, Q, beta=1.0):
        """hb [m]: the critical depth of the energy balance, that of
        sqrt(beta) Q, where beta Q^2 B = g A^3 (for beta 1 the critical
        depth of Q; 0 for beta 0, where the balance has no velocity head).
        A depth outside the solver's bracket 0.05 to 70 m comes with a
        ChannelWarning."""
        hb, inputs, results = _core.critical_depth(*self._fields(), _number("Q", Q), _number("beta", beta))
        _warn(inputs + results)
        return hb

    def specific_force(self, Q, h, beta=1.0):
        """F(h) = beta Q^2/(g A) + A ybar [m^3], the momentum flux over g
        and the hydrostatic force of the section at depth ``h`` [m]."""
        F, inputs, results = _core.specific_force(
            *self._fields(), _number("Q", Q), _number("h", h), _number("beta", beta)
        )
        _warn(inputs + results)
        return F

    def sequent_depth(self, Q, h, beta=1.0):
        """The sequent depth of ``h`` [m]: the depth across hb with the same
        specific force, as Pelvarin finds the far side of a jump. None where
        h is hb, or hb lies outside the solver's bracket (with a
        ChannelWarning). Q and beta must be above 0."""
        h2, inputs, results = _core.sequent_depth(
            *self._fields(), _number("Q", Q), _number("h", h), _number("beta", beta)
        )
        _warn(inputs + results)
        return h2

    def profile(self, Q, hu, beta=1.0, *, wsp=None, l=1.0, Pa=1):
        """Pelvarin's profile from the control depth ``hu`` [m] at
        discharge ``Q`` [m^3/s]: a :class:`Profile` with the summary and the
        1 m march. ``wsp`` is the water level at the control profile [m]
        (the control's depth, a bed at level 0, where not given); ``l`` [m]
        and ``Pa`` shape the report's table, which this does not return,
        and enter the warnings only where a row's step could not balance
        the energy."""
        Q, hu, beta = _number("Q", Q), _number("hu", hu), _number("beta", beta)
        wsp = hu if wsp is None else _number("wsp", wsp)
        summary, march, inputs = _core.profile(*self._fields(), Q, hu, beta, _number("l", l), wsp, _count("Pa", Pa))
        _warn(inputs)
        return Profile(**summary, **dict(zip(("x", "h", "wsp", "zs", "A", "v", "hE"), march)))

    def profile_lengths(self, Q, hu, beta=1.0, *, wsp=None, l=1.0, Pa=1):
        """:meth:`profile` for arrays of ``Q``, ``hu``, ``beta`` or ``wsp``
        (broadcast against each other), without the march: a
        :class:`ProfileLengths`. ``wsp`` defaults to ``hu``."""
        arrays = [_array(name, value) for name, value in (("Q", Q), ("hu", hu), ("beta", beta))]
        scalars = [
            a if a is not None else np.float64(_number(name, value))
            for a, name, value in zip(arrays, ("Q", "hu", "beta"), (Q, hu, beta))
        ]
        if wsp is None:
            level = scalars[1]
        else:
            level = _array("wsp", wsp)
            level = level if level is not None else np.float64(_number("wsp", wsp))
        q, depth, b, level = np.broadcast_arrays(*scalars, level)
        shape = q.shape
        flat = [np.ascontiguousarray(a, dtype=np.float64).ravel() for a in (q, depth, b, level)]
        columns, inputs = _in_shape(
            _core.profile_lengths, shape, *self._fields(), flat[0], flat[1], flat[2], _number("l", l),
            flat[3], _count("Pa", Pa),
        )
        _warn(inputs)
        down = columns.pop("downstream").reshape(shape)
        warnings = columns.pop("warnings")
        texts = {name: np.array(columns.pop(name), dtype=str).reshape(shape) for name in ("profile", "kind")}
        shaped = {name: column.reshape(shape) for name, column in columns.items()}
        direction = np.where(down, "downstream", "upstream")
        return ProfileLengths(direction=direction, warnings=warnings, **texts, **shaped)

    def with_(self, **changes):
        """The channel with some of its fields changed."""
        return replace(self, **changes)


def report(fields=None, **more):
    """The bytes of the report Pelvarin writes for these field texts, as the
    console's NAME=TEXT arguments give them: a mapping (or keywords) of the
    fields bso, m, n, Q, kst, Iso, beta, l, hu, wsp and Pa to text (str,
    written in Windows-1252 with "?" for what it lacks, or bytes) or numbers
    (floats as the shortest text that reads back the same). A field not
    given is empty, as on the command line. The report's own name is the
    module's: the bytes come back, to be stored where the caller likes."""
    given = dict(fields or {})
    given.update(more)
    texts = []
    for name, value in given.items():
        if not isinstance(name, str):
            raise TypeError("field names are text: bso m n Q kst Iso beta l hu wsp Pa")
        if isinstance(value, str):
            text = value.encode("cp1252", errors="replace")
        elif isinstance(value, (bytes, bytearray)):
            text = bytes(value)
        elif isinstance(value, bool):
            raise TypeError(f"{name} must be text or a number, not bool")
        elif isinstance(value, int):
            text = str(value).encode("ascii")
        else:
            text = _core.field_text(_number(name, value))
        texts.append((name, text))
    data, inputs, results = _core.report(texts)
    _warn(inputs + results)
    return data


# The chain's warnings: the summary's code of each (warning=CODE) and the
# German text the console tells on standard error.
CHAIN_WARNINGS = dict(_core.CHAIN_WARNINGS)


@dataclass(frozen=True, eq=False)
class ChainReach:
    """One reach of a computed chain, as the summary's reach.N lines give
    it.

    x0, x1     its stations at the upper and the lower end [m]
    slope      "mild", "steep", "horizontal" or "adverse"
    hn         normal depth [m]; None where there is none (a horizontal or
               adverse reach, or hn outside the solver's bracket)
    hc         critical depth of the energy balance [m]
    profile    its profile types from upstream, joined by "+" ("S2+S1"; N
               for a stretch within 1 % of hn)
    profiles   the same as a tuple of names
    h_start, h_end   the flow's depths at both ends [m]; at a jump there,
               the depth after it
    """

    x0: float
    x1: float
    slope: str
    hn: object
    hc: float
    profile: str
    profiles: tuple
    h_start: float
    h_end: float


@dataclass(frozen=True, eq=False)
class ChainJunction:
    """What stands between two reaches, as the summary's junction.N lines
    give it: its station ``x`` [m], its ``element`` ("plain", "drop",
    "weir"), the flow's depths ``h_up`` above and ``h_down`` below it [m]
    (below it before a jump at its foot) and the ``flow`` through it
    ("subcritical", "supercritical", or "control" where it controls)."""

    x: float
    element: str
    h_up: float
    h_down: float
    flow: str


@dataclass(frozen=True, eq=False)
class ChainJump:
    """A hydraulic jump of a chain, as the summary's jump.N lines give it:
    the ``reach`` it stands in (1-based), its station ``x`` [m], the
    supercritical depth ``h1`` before it and the subcritical depth ``h2``
    after it [m]."""

    reach: int
    x: float
    h1: float
    h2: float


@dataclass(frozen=True, eq=False)
class Chain:
    """A computed chain of reaches: the summary of ``pelvarin --chain FILE
    --summary`` as records and its stations, the rows of ``--csv``, as
    NumPy arrays.

    chain_length  the length of the chain [m]
    reaches       a tuple of :class:`ChainReach`, from upstream
    junctions     a tuple of :class:`ChainJunction`, one between each two
                  reaches
    jumps         a tuple of :class:`ChainJump`, from upstream
    warnings      the warnings' codes, a tuple (their German texts in
                  :data:`CHAIN_WARNINGS`)

    The stations (arrays of one length: every whole metre, both ends of
    each reach, two rows at each jump):

    x       station from the upstream end, increasing downstream [m]
    reach   the reach of the station, 1-based (integers)
    zs      bed level, 0 at x = 0 [m]
    h       depth [m]
    wsp     water level zs + h [m]
    v       mean velocity Q / A [m/s]
    hE      energy level wsp + beta v^2 / 2g [m]
    F       specific force beta Q^2 / (g A) + A ybar [m^3]
    regime  "sub", "super" or "crit" (texts)
    profile the profile type of the station ("N", "M1" ... "A3")
    event   "", "junction", "jump" or "control"
    """

    chain_length: float
    reaches: tuple
    junctions: tuple
    jumps: tuple
    warnings: tuple
    x: np.ndarray
    reach: np.ndarray
    zs: np.ndarray
    h: np.ndarray
    wsp: np.ndarray
    v: np.ndarray
    hE: np.ndarray
    F: np.ndarray
    regime: np.ndarray
    profile: np.ndarray
    event: np.ndarray


_CHAIN_REGIMES = np.array(_core.CHAIN_REGIMES)
_CHAIN_PROFILES = np.array(_core.CHAIN_PROFILES)
_CHAIN_EVENTS = np.array(_core.CHAIN_EVENTS)


def chain(text):
    """A chain of reaches computed from its text, as ``pelvarin --chain
    FILE`` computes the file: a :class:`Chain`. ``text`` is the file's
    content (str, or bytes as read from a file), one item a line, SI
    units::

        flow Q=20 beta=1                      discharge [m^3/s], beta [-]
        upstream critical | normal | none | depth h= | gate a= [cc=0.61] | level H=
        reach L=1500 bso=4 m=2 n=2 kst=35 Iso=0.0006
        drop dz=0.5                           the next bed dz lower [m]
        weir p= b= mu= [dz=0]                 crest height and width [m], Poleni's mu
        reach L=2500 bso=5 m=2 n=2 kst=32 Iso=0.0004
        downstream normal | critical | depth h= | weir p= b= mu=

    A text the program refuses raises :class:`InputError` with its German
    reason, ``field`` "text" and the ``line`` at fault; a chain without a
    solution raises InputError with the program's reason (``line`` None)."""
    if isinstance(text, str):
        # Characters beyond ASCII are refused by the reader, with their line.
        data = text.encode("utf-8", errors="surrogatepass")
    elif isinstance(text, (bytes, bytearray, memoryview)):
        data = bytes(text)
    else:
        raise TypeError(f"text must be str or bytes, not {type(text).__name__}")
    summary, numbers, reach, regime, profile, event = _core.chain(data)
    reaches = tuple(
        ChainReach(profiles=tuple(r["profile"].split("+")) if r["profile"] else (), **r) for r in summary["reaches"]
    )
    junctions = tuple(ChainJunction(**j) for j in summary["junctions"])
    jumps = tuple(ChainJump(**j) for j in summary["jumps"])
    stations = dict(zip(("x", "zs", "h", "wsp", "v", "hE", "F"), numbers))
    return Chain(
        chain_length=summary["chain_length"],
        reaches=reaches,
        junctions=junctions,
        jumps=jumps,
        warnings=summary["warnings"],
        reach=reach,
        regime=_CHAIN_REGIMES[regime],
        profile=_CHAIN_PROFILES[profile],
        event=_CHAIN_EVENTS[event],
        **stations,
    )
