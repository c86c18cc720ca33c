// The text of a chain of reaches, one item per line, reaches from upstream
// to downstream:
//
//   flow Q=20 beta=1
//   upstream critical
//   reach L=1500 bso=4 m=2 n=2 kst=35 Iso=0.0006
//   drop dz=0.5
//   reach L=2500 bso=5 m=2 n=2 kst=32 Iso=0.0004
//   downstream critical
//
// "#" starts a comment; blank lines are ignored; numbers are written with a
// decimal point. Items:
//   flow Q= [beta=1]                  one discharge for the chain
//   reach L= bso= m= n= kst= Iso=     a prismatic reach; Iso 0 horizontal, < 0 adverse
//   drop dz=                          between two reaches: the next bed dz lower
//   weir p= b= mu= [dz=0]             between two reaches: a crest p above the upper bed
//   upstream critical | normal | none | depth h= | gate a= [cc=0.61] | level H=
//   downstream normal | critical | depth h= | weir p= b= mu=
#pragma once

#include <cstdio>

#include "core/chain.h"

// Longest line read [bytes], its line end included.
constexpr int CHAIN_LINE_MAX = 1000;

enum class ChainFileOutcome {
    Read,
    Malformed,   // a line breaks the rules: `line` and `reason` say which and why
    Unreadable,  // the file cannot be opened or read: errno tells why
};

struct ChainFileError {
    long line;                // 1-based
    char reason[160];         // German, without the line number
};

// Reads a chain from `file` into `in`. On Malformed, `error` holds the line
// and the reason; `in` is then incomplete.
ChainFileOutcome readChainFile(std::FILE* file, ChainInput& in, ChainFileError& error);

// The same from text in memory.
ChainFileOutcome readChainText(const char* text, long size, ChainInput& in, ChainFileError& error);
