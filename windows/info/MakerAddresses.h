#pragma once

#include <QString>

// Where the maker can be reached: the web site, the donation page and the mail
// address. The project has no site or mailbox of its own yet, so these lie under
// the reserved example domain; this is the one place to change them.
namespace MakerAddresses {

// The site's bare domain name, as the About window and the licence terms show it.
inline QString webSiteDomain() { return QStringLiteral("vantrel.example.org"); }
inline QString webSiteUrl() { return QStringLiteral("https://") + webSiteDomain(); }
inline QString donationUrl() { return webSiteUrl() + QStringLiteral("/donate"); }
inline QString contactMail() { return QStringLiteral("support@") + webSiteDomain(); }

}  // namespace MakerAddresses
