// The info pages drawn over the scene, one row of a table each, and the red model error page.
#ifndef TARNEL_APPS_VIEWER_VIEWERPAGES_H
#define TARNEL_APPS_VIEWER_VIEWERPAGES_H

#include <string>
#include <vector>

#include "toolkit/data/ReferenceCountPtr.h"
#include "toolkit/framebuffer/VekViewport.h"
#include "toolkit/text/VekFont.h"
#include "toolkit/text/VekTextOverlay.h"

class CsgViewer;

// How a page is laid out: a box in the top left corner; the same with its long lines wrapped
// to the window; a small borderless box in the bottom right corner.
enum class PageLook { box, wrapped, corner };

// One info page: the "info" setting names it, and its Options/Info entry and keys show it.
struct ViewerPage {
  const char* name;
  // The Options/Info entry, or null for a page the menu does not list.
  const char* menuLabel;
  // The keys that show it, "" for none.
  const char* keys;
  PageLook look;
  // The page's text, asked for in each frame that shows the page; null for a page whose
  // text the viewer hands in.
  std::string (*text)(CsgViewer& viewer);
};

class ViewerPages {
 public:
  ViewerPages(const std::vector<ViewerPage>& rows, const VekFont& font,
              const VekViewport& viewport);
  ViewerPages(const ViewerPages&) = delete;
  ViewerPages& operator=(const ViewerPages&) = delete;

  int count() const { return static_cast<int>(pages_.size()); }
  // The pages' names by index, for the "info" setting.
  const char* const* names() const { return names_.data(); }

  const std::string& text(int page) const { return pages_[page]->text(); }
  void setText(int page, const std::string& text) { pages_[page]->setText(text); }
  // Draws page, asking its row for its text first; an index out of range draws nothing.
  void draw(int page, CsgViewer& viewer);

  // The red page that tells why a model did not load; drawn in place of the info page while
  // shown.
  void showModelError(const std::string& text);
  void hideModelError() { modelErrorShown_ = false; }
  bool modelErrorShown() const { return modelErrorShown_; }
  void drawModelError() { modelError_->draw(); }

 private:
  const std::vector<ViewerPage>& rows_;
  std::vector<ReferenceCountPtr<VekTextOverlay>> pages_;
  std::vector<const char*> names_;
  ReferenceCountPtr<VekTextOverlay> modelError_;
  bool modelErrorShown_ = false;
};

#endif
