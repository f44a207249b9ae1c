-- Schema of the template database that a first start copies into the user's data folder.
-- DateTime is SQL date-time text ("yyyy-MM-dd HH:mm:ss") so that searching by a date prefix
-- finds readings, and so that it sorts and compares as a date.
CREATE TABLE Tracking (
  ID INTEGER PRIMARY KEY,
  DateTime TEXT,
  Amount REAL,
  MeasureType TEXT,
  Activity TEXT,
  Intensity TEXT,
  Comment TEXT
);
CREATE INDEX TrackingDateTime ON Tracking (DateTime);
