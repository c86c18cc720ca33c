// pelvarin --chain FILE [--summary] [--csv OUT.csv] [--svg OUT.svg]: a chain
// of reaches from a text file (backwater/chain_file.h), its summary on
// standard output (without an output option too), its stations as CSV and
// its longitudinal section as SVG. No report file. Messages go to standard
// error as CAPTION: TEXT.
//
// Exit status: 0 computed (warnings allowed); 1 no solution, a FILE that
// does not exist, is a folder or cannot be read, or an output that cannot
// be written; 2 a usage error or malformed content (with its line number).
#pragma once

// Whether the arguments ask for a chain (an argument --chain).
bool asksForChain(int argc, char** argv);

int runChainConsole(int argc, char** argv);
