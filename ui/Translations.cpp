#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace plivona {

namespace {

// Texts that Qt's Russian translation lacks: the kinds of the file dialog's
// entries.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const char* const texts[][2] = {
            {"Folder", "Папка"}, {"File Folder", "Папка"}, {"File", "Файл"},   {"Drive", "Диск"},
            {"Shortcut", "Ярлык"}, {"Alias", "Ярлык"},   {"Unknown", "Неизвестно"},
        };
        for (const auto& text : texts)
            if (qstrcmp(source, text[0]) == 0)
                return QString::fromUtf8(text[1]);
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

bool InstallQtRussian(QCoreApplication& app)
{
    // The kinds of files that the file dialog names (from the desktop's
    // file-type list) come in the default locale's language.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace plivona
