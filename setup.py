"""Builds pelvarin._core from the programs' sources: the library folders
text/, core/, dialog/, checks/ and the command logic of backwater/ and
calculator/, without the programs' front ends (*_console.cpp, *_win32.cpp,
*_web.cpp), and the bindings of python/."""

import os
import re

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension
from setuptools import setup

HERE = os.path.dirname(os.path.abspath(__file__))
LIBRARY_FOLDERS = ("text", "core", "dialog", "checks", "backwater", "calculator")
FRONT_ENDS = ("_console.cpp", "_win32.cpp", "_web.cpp")
BINDINGS = [
    "python/field_port.cpp",
    "python/call_outcome.cpp",
    "python/private_folder.cpp",
    "python/uniform_flow_calls.cpp",
    "python/backwater_calls.cpp",
    "python/chain_calls.cpp",
    "python/pelvarin_module.cpp",
]


def library_sources(folder):
    """The sources of the folder's static libraries, as its CMakeLists.txt
    lists them: the programs' build is the one list of what they are."""
    with open(os.path.join(HERE, folder, "CMakeLists.txt"), encoding="utf-8") as f:
        text = re.sub(r"#.*", "", f.read())
    found = []
    for listed in re.findall(r"add_library\(\s*\w+\s+STATIC\s+([^)]*)\)", text):
        found += [f"{folder}/{name}" for name in listed.split() if name.endswith(".cpp")]
    return [path for path in found if not path.endswith(FRONT_ENDS)]


def sources():
    found = []
    for folder in LIBRARY_FOLDERS:
        found += library_sources(folder)
    return found + BINDINGS


# The numeric code computes the same bits as the programs only without
# fused multiply-adds (the exact_arithmetic target of CMakeLists.txt); the
# power function's tables are evaluated at compile time.
flags = ["-ffp-contract=off", "-Wall", "-Wextra"]
if "clang" in os.environ.get("CXX", ""):
    flags.append("-fconstexpr-steps=100000000")
link = []
# setuptools' own build folder: PELVARIN_BUILD_BASE, else build/py-setup
# (one folder per sanitizer setting; a build of one's own beside others').
build_base = os.environ.get("PELVARIN_BUILD_BASE", "build/py-setup")
# PELVARIN_SANITIZE=1 builds the module with AddressSanitizer and
# UndefinedBehaviorSanitizer, for the fuzz test (run with the sanitizer
# runtimes preloaded).
if os.environ.get("PELVARIN_SANITIZE") == "1":
    sanitize = ["-fsanitize=address,undefined", "-fno-sanitize-recover=all", "-fno-omit-frame-pointer"]
    flags += sanitize + ["-O1", "-g"]
    link += sanitize
    build_base += "-sanitize"

# The sources compile side by side (PELVARIN_BUILD_JOBS, else one per core).
ParallelCompile("PELVARIN_BUILD_JOBS").install()

setup(
    # setuptools' own build folder, beside the CMake builds. Every source is
    # compiled anew: setuptools would judge an object by its source alone
    # and keep it across a change of a header it includes.
    options={"build": {"build_base": build_base, "force": True}},
    packages=["pelvarin"],
    package_dir={"pelvarin": "python/pelvarin"},
    ext_modules=[
        Pybind11Extension(
            "pelvarin._core",
            sources(),
            include_dirs=["."],
            cxx_std=20,
            extra_compile_args=flags,
            extra_link_args=link,
        )
    ],
)
