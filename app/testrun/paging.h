#pragma once
// A test-run window paged with the Back and Next picture buttons, which light
// up under the pointer: the hover handlers and their wiring that the picture
// pages and the questionnaire share.
#include <initializer_list>

#include "controls.h"
#include "forms.h"

class TPagedForm : public TForm {
  Q_OBJECT

 public:
  // Hover: the pointer over Next or Back shows that button's over look; over
  // the background, both return to normal.
  void nextbuttonimageMouseMove();
  void backbuttonimageMouseMove();
  void backimageMouseMove();

 protected:
  // Gives Next and Back their two looks each and binds the hover handlers to
  // them and backimageMouseMove to each of `backgrounds`.
  void SetUpPaging(TImage* next, TImage* nextNormal, TImage* nextOver, TImage* back, TImage* backNormal,
                   TImage* backOver, std::initializer_list<TImage*> backgrounds);

  THoverButtons hover_;

 private:
  TImage* next_ = nullptr;
  TImage* back_ = nullptr;
};
