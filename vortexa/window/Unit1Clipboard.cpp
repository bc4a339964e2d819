// File > Copy picture: the picture as shown, and the view's parameter lines
// as text, so that a document gets the picture and a text editor the lines
// that open the view again.

#include "Unit1.h"

#include "Clipboard.h"
#include "CodePage.h"
#include "ImageWidget.h"
#include "ParamFile.h"

namespace vortexa {

void TForm1::Koprovatobrzek1Click() {
    const std::string lines = writeParamFile(ViewParams());
    ui::copyToClipboard({Image1->picture(), QString::fromStdString(core::decodeAnsi(lines)), {}});
}

} // namespace vortexa
