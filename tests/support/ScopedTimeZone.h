#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Makes `zone` (an IANA name such as "Europe/Berlin") the local time zone for the life of a
// test and puts the old one back; Qt reads the local zone afresh at each conversion.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : hadZone_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (hadZone_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool hadZone_;
    QByteArray previous_;
};
