// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/opentype_copy.h"

#include "app/quirks/quirk_log.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

namespace spadorn {

namespace {

// What fontconfig lists for one family. `installed` turns true on any listed font, even one whose
// format or foundry can't be read.
struct Copies {
    bool installed = false;
    QStringList type1Foundries;
    QString openTypeFoundry;
};

Copies copiesOf(const QString& family)
{
    Copies copies;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FOUNDRY, FC_FONTFORMAT, nullptr);
    // Only foundry and format are asked for, so styles that share both come back as one entry.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    for (int index = 0; fonts && index < fonts->nfont; ++index) {
        copies.installed = true;
        FcChar8* format = nullptr;
        FcChar8* foundry = nullptr;
        // Both strings belong to the font set, so they are copied before it is destroyed below.
        if (FcPatternGetString(fonts->fonts[index], FC_FONTFORMAT, 0, &format) != FcResultMatch
            || FcPatternGetString(fonts->fonts[index], FC_FOUNDRY, 0, &foundry) != FcResultMatch)
            continue;
        const QByteArray formatName(reinterpret_cast<const char*>(format));
        const QString foundryName = QString::fromUtf8(reinterpret_cast<const char*>(foundry));
        // Other formats are passed over. With several OpenType foundries, the last one listed
        // wins.
        if (formatName == "Type 1")
            copies.type1Foundries.append(foundryName);
        else if (formatName == "CFF" || formatName == "TrueType")
            copies.openTypeFoundry = foundryName;
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return copies;
}

} // namespace

QStringList preferOpenTypeCopy(const QStringList& families)
{
    // Passed as a function, so Qt's database is queried only once a foundry-qualified name has to
    // be checked.
    return preferOpenTypeCopy(families, [] { return QFontDatabase::families(); });
}

QStringList preferOpenTypeCopy(const QStringList& families, const std::function<QStringList()>& qtFamilies)
{
    for (qsizetype first = 0; first < families.size(); ++first) {
        const Copies copies = copiesOf(families[first]);
        if (!copies.installed)
            continue;
        // The first installed family settles the answer; later ones are not tried. If a Type 1
        // copy shares the foundry, the bracketed name could not tell the two apart.
        if (copies.type1Foundries.isEmpty() || copies.openTypeFoundry.isEmpty()
            || copies.type1Foundries.contains(copies.openTypeFoundry, Qt::CaseInsensitive))
            return families;
        const QString named = families[first] + QStringLiteral(" [") + copies.openTypeFoundry + QLatin1Char(']');
        if (!qtFamilies().contains(named, Qt::CaseInsensitive)) {
            qCWarning(lcQuirks, "Qt's font database has no %s: the labels' text is drawn from the copy Qt meets first",
                qPrintable(named));
            return families;
        }
        // With families {A, B, C}, only B and C installed and B's foundry F, this gives {"B [F]",
        // B, C}: plain B stays as first fallback.
        return QStringList { named } + families.mid(first);
    }
    return families;
}

} // namespace spadorn
