-- Serial numbers captured for the items of a posting, one row per number.
-- Text columns default to the empty text (an empty serial number never
-- matches a typed one) and numbers to 0; the date has no default.
CREATE TABLE "SeriNo" (
  "StokKod"  TEXT DEFAULT '',
  "CariKod"  TEXT DEFAULT '',
  "StokAd"   TEXT DEFAULT '',
  "CariAd"   TEXT DEFAULT '',
  "Tarih"    DATETIME,
  "alsat"    TEXT DEFAULT '',
  "AlFiyat"  REAL DEFAULT 0,
  "barcode"  TEXT DEFAULT '',
  "BarCode1" TEXT DEFAULT '',
  "DigerId"  TEXT DEFAULT '',
  "yeni"     INTEGER DEFAULT 0
);
CREATE INDEX "ix_SeriNo_barcode" ON "SeriNo" ("barcode");
CREATE INDEX "ix_SeriNo_DigerId" ON "SeriNo" ("DigerId");
