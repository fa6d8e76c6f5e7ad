-- Test data for the SQL data-source tests (loaded by db_servers.sh).
SET NAMES utf8mb4;
CREATE TABLE a (id int);
CREATE TABLE `we"ird` (v text);
INSERT INTO `we"ird` VALUES ('quote');
CREATE TABLE `br]acket` (v text);
INSERT INTO `br]acket` VALUES ('bracket');
CREATE TABLE `back``tick` (v text);
INSERT INTO `back``tick` VALUES ('backtick');
CREATE TABLE `dot.ted` (v text);
INSERT INTO `dot.ted` VALUES ('dotted');
CREATE TABLE people (id int PRIMARY KEY, nick varchar(64), born date, seen datetime, note text) CHARACTER SET utf8mb4;
INSERT INTO people
SELECT seq, CONCAT('nick', seq), DATE '2000-01-01' + INTERVAL seq DAY, TIMESTAMP '2024-03-05 06:07:08' + INTERVAL seq MINUTE,
       CONCAT('Grüße 你好 #', seq)
FROM seq_1_to_10000;
