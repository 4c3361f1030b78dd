// The end-to-end harness's picture of the window (tests/support/window_layout.json), held
// against the window as the program builds it: the harness clicks and photographs by that
// file, so a window that moved a button or changed its size must change the file too.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <utility>

#include "window_test_support.h"

namespace {

QJsonObject LayoutFile() {
    QFile file(SIMULATIONSFELD_WINDOW_LAYOUT);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << SIMULATIONSFELD_WINDOW_LAYOUT;
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << SIMULATIONSFELD_WINDOW_LAYOUT << ": " << error.errorString().toStdString();
    return document.object();
}

using Pair = std::pair<int, int>;

// A pair of the file, [width, height]; (-1, -1) when it is not two numbers.
Pair PairOf(const QJsonValue& value) {
    const QJsonArray pair = value.toArray();
    if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) {
        return {-1, -1};
    }
    return {pair[0].toInt(), pair[1].toInt()};
}

}  // namespace

TEST_F(SimulationWindow, WindowLayoutFileDescribesTheBuiltWindow) {
    const QJsonObject layout = LayoutFile();
    SCOPED_TRACE(SIMULATIONSFELD_WINDOW_LAYOUT);
    EXPECT_EQ(layout["title"].toString().toStdString(), form->Caption());
    EXPECT_EQ(PairOf(layout["client"]), Pair(form->ClientWidth(), form->ClientHeight()));
    EXPECT_EQ(PairOf(layout["min_client"]), Pair(form->MinClientWidth(), form->MinClientHeight()));
    // The field fills the client area's left part, from its top left corner.
    EXPECT_EQ(Pair(form->SimulationImage.Left(), form->SimulationImage.Top()), Pair(0, 0));
    EXPECT_EQ(PairOf(layout["field"]),
              Pair(form->SimulationImage.Width(), form->SimulationImage.Height()));
    EXPECT_EQ(layout["panel_left"].toInt(-1), form->Panel1.Left());

    // In the client area: the buttons sit in the panel.
    const QJsonObject tops = layout["button_tops"].toObject();
    EXPECT_EQ(tops.size(), 3);
    for (const TButton* button : {&form->StartButton, &form->WeiterButton, &form->StopButton}) {
        SCOPED_TRACE(button->Caption());
        EXPECT_EQ(layout["button_left"].toInt(-1), form->Panel1.Left() + button->Left());
        EXPECT_EQ(PairOf(layout["button_size"]), Pair(button->Width(), button->Height()));
        EXPECT_EQ(tops[QString::fromStdString(button->Caption())].toInt(-1),
                  form->Panel1.Top() + button->Top());
    }
}
