/*
 * Builds failures and throws them, taking each description from the Erreurs catalogue by number.
 */
#include "base/Echec.h"

Echec::Echec(int numero, QString description, QString source)
    : m_numero(numero)
    , m_description(std::move(description))
    , m_source(std::move(source))
    , m_what(QStringLiteral("%1 : %2 (%3)").arg(m_numero).arg(m_description, m_source).toStdString())
{
}

void Echec::lever(int numero, const QString& source)
{
    throw Echec(numero, Erreurs::description(numero), source);
}

void Echec::lever(int numero, const QString& source, const QString& detail)
{
    throw Echec(numero, Erreurs::description(numero) + QStringLiteral(" : ") + detail, source);
}
