/*
 * Wires the shared hover behaviour of the Back and Next buttons for paged test-run windows.
 */
#include "paging.h"

#include "dialogs.h"

void TPagedForm::SetUpPaging(TImage* next, TImage* nextNormal, TImage* nextOver, TImage* back, TImage* backNormal,
                             TImage* backOver, std::initializer_list<TImage*> backgrounds) {
  // The hover handlers below use these pointers, so SetUpPaging must run before any pointer move
  // reaches them.
  next_ = next;
  back_ = back;
  hover_.Add(next, nextNormal, nextOver);
  hover_.Add(back, backNormal, backOver);
  Bind(next, &TImage::mouseMove, this, &TPagedForm::nextbuttonimageMouseMove);
  Bind(back, &TImage::mouseMove, this, &TPagedForm::backbuttonimageMouseMove);
  for (TImage* background : backgrounds) Bind(background, &TImage::mouseMove, this, &TPagedForm::backimageMouseMove);
}

void TPagedForm::nextbuttonimageMouseMove() {
  hover_.Swap(next_);
}

void TPagedForm::backbuttonimageMouseMove() {
  hover_.Swap(back_);
}

void TPagedForm::backimageMouseMove() {
  hover_.Reset();
}
