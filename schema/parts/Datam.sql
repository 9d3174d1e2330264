-- The journal table: one row per sale, return, purchase or collection line.
-- Shared by the tablet journal and its work copy, which must keep the same
-- layout. The receipt export reads columns 1, 4, 5 and 6 by position (product
-- code, price, quantity, amount). Text columns default to the empty text (an
-- uninvoiced line's Aciklama and an unticked line's Sec are '' and are queried
-- so), numbers to 0 (yeni 0 keeps rows made by the transfer program out of
-- the next upload); the date has no default.
-- Tablet1 to Tablet10 say which tablets a row still has to be delivered to;
-- they must default to 0, since a 1 addresses the row to that tablet. Further
-- journal columns go after them.
CREATE TABLE "Datam" (
  "DigerId"  TEXT DEFAULT '',
  "StokKod"  TEXT DEFAULT '',
  "Tarih"    DATETIME,
  "CariKod"  TEXT DEFAULT '',
  "Fiyat"    REAL DEFAULT 0,
  "Miktar"   REAL DEFAULT 0,
  "Tutar"    REAL DEFAULT 0,
  "CariAd"   TEXT DEFAULT '',
  "StokAd"   TEXT DEFAULT '',
  "Birim"    TEXT DEFAULT '',
  "Tahsilat" REAL DEFAULT 0,
  "Kar"      REAL DEFAULT 0,
  "Durum"    TEXT DEFAULT '',
  "Gurup"    TEXT DEFAULT '',
  "Plasiyer" TEXT DEFAULT '',
  "tGurup"   TEXT DEFAULT '',
  "SeriNo"   TEXT DEFAULT '',
  "yeni"     INTEGER DEFAULT 0,
  "Sube"     TEXT DEFAULT '',
  "Sec"      TEXT DEFAULT '',
  "Aciklama" TEXT DEFAULT '',
  "Eksik"    REAL DEFAULT 0,
  "Tablet1"  INTEGER DEFAULT 0,
  "Tablet2"  INTEGER DEFAULT 0,
  "Tablet3"  INTEGER DEFAULT 0,
  "Tablet4"  INTEGER DEFAULT 0,
  "Tablet5"  INTEGER DEFAULT 0,
  "Tablet6"  INTEGER DEFAULT 0,
  "Tablet7"  INTEGER DEFAULT 0,
  "Tablet8"  INTEGER DEFAULT 0,
  "Tablet9"  INTEGER DEFAULT 0,
  "Tablet10" INTEGER DEFAULT 0,
  "Secc"     TEXT DEFAULT ''
);
CREATE INDEX "ix_Datam_DigerId" ON "Datam" ("DigerId");
CREATE INDEX "ix_Datam_CariKod" ON "Datam" ("CariKod");
CREATE INDEX "ix_Datam_Tarih" ON "Datam" ("Tarih");
CREATE INDEX "ix_Datam_SeriNo" ON "Datam" ("SeriNo");
