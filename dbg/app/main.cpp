// mrdb: the КР580ВМ80А debugger and simulator.
#include <cstdio>
#include <cstring>

#include "dbg/app/command_table.h"
#include "dbg/app/debugger.h"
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
    "\n"
    "выполнение без экрана (--batch) :\n"
    " файл: .dbg, .com (CP/M: с 0100h, SP = FE00h, консоль CP/M), .hex (Intel HEX,\n"
    " по своим адресам), иначе - байты как есть. Адреса шестнадцатеричные (100h).\n"
    "   --exact            настоящий КР580ВМ80А (по умолчанию - модель комплекта)\n"
    "   --load АДРЕС       адрес загрузки .dbg и двоичного файла (0, а у .dbg с\n"
    "                      file.sym рядом - его ORG); PC = он же (или START)\n"
    "   --pc АДРЕС         начальный PC\n"
    "   --sp АДРЕС         начальный SP (0000h, для .com - FE00h)\n"
    "   --set ИМЯ=ЗНАЧЕНИЕ регистр после загрузки: A B C D E H L F SP PC P80 P81 P83\n"
    "   --break АДРЕС      остановка, когда PC дойдет до адреса (можно несколько)\n"
    "   --max N            остановка после N команд (десятичное)\n"
    "   --cpm              консоль CP/M: CALL 5, функции 2, 9, 0; JMP 0 - конец\n"
    "   --dump НАЧАЛО:КОНЕЦ  после выполнения показать память (можно несколько)\n"
    "   --trace            строка на команду (медленно: до 1 млн команд/с)\n"
    "   --json             итог одним объектом JSON\n"
    " Итог: регистры и флаги, порты, такты, команды и причина остановки\n"
    " (hlt, self-jump, stuck, breakpoint, limit, warm-boot).\n"
    " Код выхода: 0 - программа остановилась, 2 - сработал --max, 1 - ошибка.\n"
    "\n"
    "клавиши отладчика :\n";

// kExitOk when everything reached the stream, 1 when a write failed (a full
// disk, a closed pipe).
int written(FILE* out) { return std::fflush(out) == 0 && !std::ferror(out) ? kExitOk : 1; }

}  // namespace

int main(int argc, char** argv) {
    ignore_file_size_signal();
    // The Linux conventions; any other argument keeps its usual meaning.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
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
