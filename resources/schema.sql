-- Reference books, settings row and the status-report table of the working
-- database. The eighteen data tables are created from the table registry.
CREATE TABLE spobl (kod INTEGER, kodb TEXT, im TEXT, okrug INTEGER);
CREATE TABLE kokr (kod INTEGER, im TEXT);
CREATE TABLE kodra (kodr INTEGER, kodraj INTEGER, im TEXT);
CREATE TABLE kodxoz (kodr INTEGER, kodraj INTEGER, kodx INTEGER, im TEXT);
CREATE TABLE kodkx (kkx INTEGER, imy TEXT);
CREATE TABLE sppor (kod INTEGER, im TEXT, breed INTEGER, gr INTEGER);
CREATE TABLE sklin (gr INTEGER, kod INTEGER, im TEXT, gkp TEXT);
CREATE TABLE kodup (KODR INTEGER, KODU INTEGER);
CREATE TABLE kodst (kodr INTEGER, im TEXT);
CREATE TABLE kodkb (kodr INTEGER, im TEXT);
CREATE TABLE k1obl (cobl INTEGER, god TEXT);
CREATE TABLE sprsost (num INTEGER, kobl INTEGER, krn INTEGER, kh INTEGER, kkh INTEGER,
  kpor INTEGER, ktip INTEGER, god INTEGER,
  tabl1 TEXT, tabl2 TEXT, tabl3 TEXT, tabl4 TEXT, tabl4a TEXT, tabl5 TEXT, tabl5a TEXT,
  tabl6 TEXT, tabl7 TEXT, tabl8 TEXT, tabl9 TEXT, tabl10 TEXT, tabl11 TEXT, tabl12 TEXT,
  tabl13 TEXT, tabl14 TEXT, tabl15 TEXT, tabl15a TEXT);
CREATE INDEX kodra_key ON kodra (kodr, kodraj);
CREATE INDEX kodxoz_key ON kodxoz (kodr, kodraj, kodx);
CREATE INDEX sppor_key ON sppor (kod);
