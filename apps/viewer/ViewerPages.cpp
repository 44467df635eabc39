// The info pages and the model error page.
#include "apps/viewer/ViewerPages.h"

#include "toolkit/color/VekColor.h"

ViewerPages::ViewerPages(const std::vector<ViewerPage>& rows, const VekFont& font,
                         const VekViewport& viewport)
    : rows_(rows), modelError_(new VekTextOverlay(font, viewport)) {
  for (const ViewerPage& row : rows_) {
    ReferenceCountPtr<VekTextOverlay> page(new VekTextOverlay(font, viewport));
    switch (row.look) {
      case PageLook::box:
        break;
      case PageLook::wrapped:
        // Lines of a label and values, wider than a small window, wrap rather than run past
        // its edge.
        page->setWrap(true);
        break;
      case PageLook::corner:
        page->setHorizontalAlignment(2);
        page->setVerticalAlignment(2);
        page->setBoxOutline(false);
        page->setBoxColor(VekColor(0.0, 0.0, 0.0, 0.25));
        break;
    }
    pages_.push_back(page);
    names_.push_back(row.name);
  }
  // Styled as the info pages, on a red box that tells it apart from them.
  modelError_->setBoxColor(VekColor(0.6, 0.0, 0.0, 0.75));
}

void ViewerPages::draw(int page, CsgViewer& viewer) {
  if (page < 0 || page >= count()) return;
  if (rows_[page].text != nullptr) setText(page, rows_[page].text(viewer));
  pages_[page]->draw();
}

void ViewerPages::showModelError(const std::string& text) {
  modelError_->setText(text);
  modelErrorShown_ = true;
}
