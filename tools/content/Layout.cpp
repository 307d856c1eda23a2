#include "content/Layout.h"

#include "content/PictureFiles.h"

#include <stdexcept>

namespace content {

void WriteLayoutPicture(OutputFolder& out) {
    out.Write(kLayoutPicture, EncodeTga(Image(640, 480), true));
}

LayerDesc LayoutLayer(const std::string& name, int x, int y, int w, int h) {
    if (w < 1 || h < 1 || w > 640 || h > 480) throw std::runtime_error("layout rectangle out of range: " + name);
    return LayerDesc::Still(name, PictureDesc::Part(kLayoutPicture, 0, 0, w - 1, h - 1), float(x), float(y));
}

} // namespace content
