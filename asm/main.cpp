#include "asm/driver.h"

int main(int argc, char** argv) { return mras_main(argc, argv); }
