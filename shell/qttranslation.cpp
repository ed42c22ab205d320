/*
 * Switches Qt's own texts between German and English by installing or removing one German
 * translator, which is loaded once from Qt's translations folder and kept for later switches.
 */
#include "qttranslation.h"

#include "torvaneunit.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace QtTranslation {

void follow(int languageOffset)
{
    static QPointer<QTranslator> german;
    if (!german) {
        auto translator = std::make_unique<QTranslator>();
        // If the file cannot be loaded, nothing changes and the next call tries again.
        if (!translator->load(QStringLiteral("qtbase_de"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return;
        // The application object owns the translator, and the QPointer turns null once that object
        // deletes it.
        translator->setParent(QCoreApplication::instance());
        german = translator.release();
    }
    if (languageOffset == Torvane_Unit::German)
        QCoreApplication::installTranslator(german);
    else
        QCoreApplication::removeTranslator(german);
}

} // namespace QtTranslation
