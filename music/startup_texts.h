#pragma once
// The console texts of the start-up questions and of the module unpacking, in code page 437,
// "$"-ended for DOS, with CR LF line ends.
#include "data/codepage.h"

#include <cstdint>

namespace zq::startup_texts {

// The cursor stays at the start of the question line: it ends with a CR alone.
inline constexpr auto start_screen =
    cp437("              ┌─────────────────────────────────────────────────┐\r\n"
          "              │                ZYNOQUARTEL #49                  │\r\n"
          "              │                     SETUP                       │\r\n"
          "              └─────────────────────────────────────────────────┘\r\n"
          "\r\n"
          "FIGYELEM!\r\n"
          "Ha még nem tudnád, ime egy-2 kényelmi funkció + egyéb infók:\r\n"
          "■ Gyors elérés az egér jobb gombjára: Ha olvasás közben a BALRA- vagy a JOBBRA\r\n"
          "  nyílra kattintasz rá a jobb-gombbal, akkor a cikk elejére ill. a végére\r\n"
          "  tudsz ugrani. Ugyanez igaz a fömenüben is.\r\n"
          "■ Még egy egeres dolog: ha a cikket olvasva meguntad azt, akkor jobbgombra,\r\n"
          "  (de csak ha a szöveg fölött vagy) visszaléphetsz a fömenübe. Ezzel megspó-\r\n"
          "  rolhatod a felesleges egérhúzgálást.\r\n"
          "■ ! A digi menü miatt kell 305KByte szabad XMS!\r\n"
          "■ ! Ha kifagy az újság a nyitóképnél, akkor valószínüleg rossz az egér drivere!\r\n"
          "                                                  Jó olvasást! - a ZQ csapata\r\n"
          "AKARSZ ZENÉT? (I/N)\r$");

inline constexpr auto gus_found = cp437("Gravis Ultra Sound hangkártyát találtam!\r\n\r\n$");
inline constexpr auto gus_not_found =
    cp437("Gravis Ultra Sound hangkártyát NEM találtam!\r\n\r\n$");
inline constexpr auto gus_question =
    cp437("Ezt a részt sajnos még nem tudtam tesztelni a hardver hiánya miatt,\r\n"
          "ugyanis nincs GUS-om, szóval a müködés nem garantált... - Kobrix\r\n"
          "Van GUS hangkártyád? (I/N)\r\n$");

inline constexpr auto unpack_question =
    cp437("\r\n"
          "Kipakoljam a zenemodulokat?\r\n"
          "(Ha sokadszor indítod és ott vannak még a modulok, akkor nyomj \"N\"-t)\r\n"
          "Válassz: (I/N)\r\n$");
// The line feeds scroll the question away, so the line stands alone near the bottom.
inline constexpr auto decompressing = cp437("\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
                                            "\rMusics decompressing.........\r\n$");

} // namespace zq::startup_texts
