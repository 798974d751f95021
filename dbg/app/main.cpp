// mrdb: the КР580ВМ80А debugger and simulator.
#include <cstdio>
#include <cstring>

#include "dbg/app/command_table.h"
#include "dbg/app/debugger.h"
#include "dbg/batch/batch_help.h"
#include "dbg/batch/batch_main.h"
#include "tui/host.h"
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
    "            mrdb  file.hex        с загрузкой файла Intel HEX (PC = его старт)\n"
    "            mrdb  file.com        программа CP/M: с 0100h, SP = FE00h, консоль\n"
    "                                  CP/M включена (CALL 5; Alt+F5 - ее вывод)\n"
    "            mrdb  --exact [файл]  с точной моделью КР580ВМ80А (по умолчанию -\n"
    "                                  модель комплекта; меню Опции переключает)\n"
    "            mrdb  --batch [параметры] файл   выполнение без экрана\n"
    "            mrdb  --help          эта справка\n"
    "            mrdb  --version       версия программы\n"
    "\n"
    " Программа с ORG n загружается с адреса n, если рядом с file.dbg лежит\n"
    " file.sym (его пишет mras); без него перед загрузкой (Alt+L) установить\n"
    " PC = n в редакторе регистров (Alt+R).\n"
    "\n"
    " Состояние сохраняется в mrdb.cfg в текущем каталоге (меню Опции).\n"
    "\n";

constexpr const char* kKeysTitle = "\nклавиши отладчика :\n";

// kExitOk when everything reached the stream, 1 when a write failed (a full
// disk, a closed pipe).
int written(FILE* out) { return std::fflush(out) == 0 && !std::ferror(out) ? kExitOk : 1; }

}  // namespace

int main(int argc, char** argv) {
    ignore_file_size_signal();
    // The Linux conventions; any other argument keeps its usual meaning.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        std::fputs(batch_help_text(), stdout);
        std::fputs(kKeysTitle, stdout);
        std::fputs(key_help_text().c_str(), stdout);
        return written(stdout);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--batch") == 0) return batch_main(argc - 2, argv + 2);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs(kVersion, stdout);
        return written(stdout);
    }
    // The one place that chooses the screen: the host's (the terminal, or
    // the page in the browser build).
    scr_set_backend(host_default_backend());
    return debugger_main(argc, argv);
}
