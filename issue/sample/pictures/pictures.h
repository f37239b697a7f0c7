#pragma once
// The sample issue's pictures, each painted by a file of its own.
#include "issue/sample/pictures/indexed_image.h"

namespace zq::pictures {

IndexedImage title_picture();      // 640×480: the name over a sunset grid
IndexedImage plasma_picture();     // 640×480: a sine plasma
IndexedImage fractal_picture();    // 640×480: a corner of the Mandelbrot set
IndexedImage landscape_picture();  // 640×480: a voxel landscape at dusk
IndexedImage spheres_picture();    // 640×480: ray-traced spheres on a checkered floor
IndexedImage pixelart_picture();   // 640×480: Budapest by night, in big pixels
IndexedImage poster_picture();     // 640×480: a demo-party poster
IndexedImage tunnel_picture();     // 640×480: a textured tunnel
IndexedImage wide350_picture();    // 640×351: a planet over a moon, letterboxed
IndexedImage lowres_picture();     // 320×200: an old-school raster screen
IndexedImage background_picture(); // 640×480: the menu's background with the button bar
IndexedImage intro_picture();      // 320×200: a sunrise, for the fade from white

} // namespace zq::pictures
