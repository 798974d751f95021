// mrdb: the КР580ВМ80А debugger and simulator.
#include "dbg/debugger.h"

int main(int argc, char** argv) { return debugger_main(argc, argv); }
