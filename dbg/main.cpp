// mrdb: the КР580ВМ80А debugger and simulator.
#include <cstdio>
#include <cstring>

#include "dbg/debugger.h"
#include "tui/terminal_guard.h"

namespace {

// Standard output is UTF-8, so these texts go out as written.
constexpr const char* kVersion = "mrdb (КР580 kit) 1.00b\n";

constexpr const char* kUsage =
    "mrdb - отладчик-симулятор микропроцессора К580ВМ80, версия 1.00b\n"
    "\n"
    "синтаксис :\n"
    "            mrdb                  без программы\n"
    "            mrdb  file.dbg        с загрузкой отладочного файла от mras\n"
    "            mrdb  --help          эта справка\n"
    "            mrdb  --version       версия программы\n"
    "\n"
    " Программа с ORG n выполняется как оттранслирована, если перед загрузкой\n"
    " (Alt+L) установить PC = n в редакторе регистров (Alt+R).\n"
    "\n"
    " F7 - шаг, F9 - трассировка, Ctrl+F9 - быстрое выполнение,\n"
    " Enter - точка прерывания, F10 - меню, F1 - помощь, Alt+X - выход.\n"
    " Состояние сохраняется в mrdb.cfg в текущем каталоге (меню Опции).\n";

}  // namespace

int main(int argc, char** argv) {
    ignore_file_size_signal();
    // The Linux conventions; any other argument keeps its usual meaning.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs(kVersion, stdout);
        return kExitOk;
    }
    return debugger_main(argc, argv);
}
