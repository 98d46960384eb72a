#pragma once

#include "DocumentFile.h"

#include "formats/DocumentFormats.h"

#include <QMainWindow>

class QPlainTextEdit;
class QPrinter;

// The word processor's one window: a document shown with its paragraphs
// wrapped to the window's width, and the commands to save, export and print it.
class WriteWindow : public QMainWindow {
public:
    WriteWindow();

    // False, with the reason in `error`, when the file cannot be read; the
    // window then keeps an empty document under that name, so that saving
    // creates it.
    bool openDocument(const QString& path, QString& error);

    bool save();
    bool saveAs();
    bool exportPdf(const QString& pdfPath);
    // The document as a Word or OpenDocument file, or a PDF/A file made by
    // LibreOffice, on the profile's LETTERHEAD (a plain page without one);
    // false with the reason in `error`.
    bool exportAs(const QString& path, tavrel::formats::Format format, QString& error);

    QString filePath() const { return path_; }
    QString shownText() const;
    QPlainTextEdit* editor() const { return editor_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void fitOnScreen(QSize preferred);
    void updateTitle();
    bool saveTo(const QString& path);
    // Whether the document's set can write what the window shows; if not,
    // the person chooses UTF-8 (the format becomes it) or goes back to editing.
    bool mayWriteEveryCharacter();
    bool mayDiscardChanges();
    void printTo(QPrinter& printer);
    void askExportPdf();
    void askExport(tavrel::formats::Format format);
    void askPrint();
    void showError(const QString& text);

    QPlainTextEdit* editor_;
    QString path_;
    DocumentFormat format_;
};
