#include "issue/sample/pictures/pictures.h"

#include "issue/sample/pictures/quantize.h"

namespace zq::pictures {

IndexedImage intro_picture() {
    Canvas canvas(640, 480, hex(0x203040));
    return to_indexed(canvas, {});
}

} // namespace zq::pictures
