// The driver's console texts as the user sees them (UTF-8), typed out once
// for the driver tests.
#pragma once

#include <string>

namespace drivertest {

// The strings below are built from this one and kAuthors when the program starts, so these two
// must stay defined above them. Neither ends in a newline; each user adds its own.
inline const std::string kTitle = " К580ВМ80А Cross Assembler  version 1.00b";
inline const std::string kAuthors = " Copyright (c) 1995 the authors";

// Tests compare the whole text, so every space and blank line counts.
inline const std::string kUsage = "\n" + kTitle + "\n" +
                                  "\n for help type :\n                    mras -? \n"
                                  "\n  ·∙--────────────────═══════──────────────---∙·\n\n";

// Unlike kBanner, the title here follows a single newline. A new option needs its line here as
// well as in the driver, or the help test fails.
inline const std::string kHelp =
    "\n" + kTitle + "\n" + kAuthors + "\n" +
    "\n Это компилятор ассемблера для К580ВМ80А :\n"
    "\n\n синтаксис :\n"
    "            mras  \n"
    "            mras  -? \n"
    "            mras  filename<.asm> \n"
    "            mras  [--hex] [--prn] filename<.asm> [--hex] [--prn] \n"
    "            mras  [--encoding utf-8|cp866|cp1251] [--diagnostics=gnu] filename<.asm> \n"
    "            mras  --version \n\n"
    "   - проверка ошибок;\n············ file.asm\n"
    "   - генерация листинга команд в Hex. форме;\n············ file.lst\n"
    "   - генерация файла для отладчика;\n············ file.dbg\n"
    "   - таблица меток и констант для отладчика;\n············ file.sym\n"
    "   - ключ --hex : файл в формате Intel HEX;\n············ file.hex\n"
    "   - ключ --prn : листинг с исходным текстом (UTF-8);\n············ file.prn\n"
    "   - ключ --encoding : кодировка текста (иначе UTF-8, CP866 или CP1251 по байтам);\n"
    "   - ключ --diagnostics=gnu : ошибки также строками file.asm:строка:столбец: для редакторов;\n"
    "\n\n Пример    :\n"
    "            mras  my_progr.asm \n"
    "\n       ·∙--──────────────═─═─═══°═══─═─═────────────---∙·\n";

// Stands alone in the output: a wrong name is refused before the banner.
inline const std::string kWrongName = "\n Входной файл должен иметь имя : ' *.asm '\n Try again. \n";

// Opens the output of runs that get as far as opening the source, failed ones included.
inline const std::string kBanner = "\n\n" + kTitle + "\n" + kAuthors + "\n\n";

// What follows the assembler's own messages after a successful pass.
inline std::string after_pass(const std::string& lst, const std::string& dbg) {
    // The debug name has a space after its dots and the listing name has none.
    return "\n\n  ошибок не найдено. \n\n\nCreate list-file  : \n·······" + lst + "\n" +
           "\n\nCreate debug-file : \n······· " + dbg + "\n\n";
}

// The output of a run without warnings; with them, a test puts their text between the two parts.
inline std::string success_text(const std::string& lst, const std::string& dbg) {
    return kBanner + after_pass(lst, dbg);
}

}  // namespace drivertest
