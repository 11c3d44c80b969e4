#pragma once

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Lets the user act on the next modal dialog as soon as it shows: a timer owned by owner looks
// for it every 20 ms. The action closes the dialog.
inline void whenDialogShows(QObject *owner, std::function<void(QDialog &)> act)
{
    auto *poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start(20);
}

// Clicks the dialog's button of that caption; without one the test fails and the dialog is
// rejected.
inline void clickButton(QDialog &dialog, const QString &caption)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == caption) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button " << caption.toStdString();
    dialog.reject();
}
