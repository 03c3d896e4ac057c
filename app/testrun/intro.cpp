/*
 * Runs one of two two-page picture sets. The caller picks a set with UseSplashPages or
 * UseIntroPages before ShowModal, and each showing starts at the first page. Next moves forward
 * and, on the last page, ends with mrOk. Back moves back and is hidden on the first page. Ctrl+J
 * ends with mrCancel.
 */
#include "intro.h"

#include "dialogs.h"

TIntroForm* IntroForm = nullptr;

TIntroForm::TIntroForm() {
  setupUi(this);
  SetBorderless();
  SetStayOnTop(true);
  // Only the counsellor's Ctrl+J or the last Next closes the pages.
  SetPlatformClose(false);

  backimage->SetPicture("intro_back");
  Image2->SetPicture("intro_splash1");
  Image1->SetPicture("intro_splash2");
  Image3->SetPicture("intro_page1");
  Image4->SetPicture("intro_page2");
  image_back_normal->SetPicture("intro_back_normal");
  image_back_over->SetPicture("intro_back_over");
  image_next_normal->SetPicture("intro_next_normal");
  image_next_over->SetPicture("intro_next_over");

  SetUpPaging(nextbuttonimage, image_next_normal, image_next_over, backbuttonimage, image_back_normal, image_back_over,
              {backimage});
  Bind(nextbuttonimage, &TImage::clicked, this, &TIntroForm::NextButtonClick);
  Bind(backbuttonimage, &TImage::clicked, this, &TIntroForm::BackButtonClick);

  // A window shown before its caller chose a set shows the splash pages.
  UseSplashPages();
}

void TIntroForm::UseSplashPages() {
  PageCount = 2;
  PagePanels = {SplashPanel1, SplashPanel2};
}

void TIntroForm::UseIntroPages() {
  PageCount = 2;
  PagePanels = {IntroPanel1, IntroPanel2};
}

void TIntroForm::ShowPage() {
  PagePanels[PageIndex]->BringToFront();
  backbuttonimage->setVisible(PageIndex > 0);
}

void TIntroForm::FormShow() {
  resize(798, 598);
  CentreOnScreen();
  PageIndex = 0;
  ShowPage();
}

void TIntroForm::NextButtonClick() {
  // On the last page, e.g. index 1 of 2, Next makes the index 2 and ends the showing with mrOk
  // instead of paging.
  ++PageIndex;
  if (PageIndex < PageCount)
    ShowPage();
  else
    SetModalResult(mrOk);
}

void TIntroForm::BackButtonClick() {
  if (PageIndex <= 0) return;
  --PageIndex;
  ShowPage();
}

void TIntroForm::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
  if (IsCtrlJ(key, shift)) SetModalResult(mrCancel);
}
