#pragma once
// Starts the main window once per test process, and the base of the tests of
// its commands. Its start-up writes the database and settings files into the
// current folder, so it runs in a temporary folder of its own, never in the
// folder the tests started in.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QTemporaryDir>

#include "forms.h"
#include "framework.h"
#include "gui_driver.h"
#include "main.h"
#include "testrun.h"

inline void StartMainFormOnce() {
  InitFrameworkTables();
  if (MainForm) return;
  QTemporaryDir start;
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(start.isValid() && QDir::setCurrent(start.path()));
  CreateForm(MainForm);
  CreateSmallForms();
  QDir::setCurrent(saved);
}

// A test of the main window's commands: the window started once, each test in
// a temporary folder of its own as the current folder.
class TMainFormTest : public GuiFolderTest {
 protected:
  static void SetUpTestSuite() { StartMainFormOnce(); }

  // Runs a menu command while `steps` answer its dialogs and boxes; all of them must be used.
  static void Run(QAction* action, std::vector<TModalAnswers::Step> steps) {
    const auto expected = static_cast<int>(steps.size());
    TModalAnswers answers(std::move(steps));
    action->trigger();
    EXPECT_EQ(answers.Acted(), expected);
  }
};
