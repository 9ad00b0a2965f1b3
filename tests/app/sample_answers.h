#pragma once
// The clinic service's answer to "schedule" for Monday 2024-05-20 in day mode (zone +03:00)
// with the sample data: what the double must send and what the data module reads.

inline constexpr const char* kSampleMondayScheduleAnswer = R"({
  "workers":[
    {"id":101,"workerName":"Иванова М.П.","specialityName":"Терапевт","room":"101","fio":"Иванова Мария Петровна"},
    {"id":102,"workerName":"Алексеев Д.С.","specialityName":"Терапевт","room":"103","fio":"Алексеев Дмитрий Сергеевич"},
    {"id":103,"workerName":"Соколов А.В.","specialityName":"Травматолог-ортопед","room":"12","fio":"Соколов Андрей Викторович"},
    {"id":104,"workerName":"Кузнецов И.Н.","specialityName":"Хирург","room":"210","fio":"Кузнецов Игорь Николаевич"},
    {"id":"105","workerName":"Смирнова Е.А.","specialityName":"Невролог","room":"305","fio":"Смирнова Елена Александровна"},
    {"id":106,"workerName":"Попова О.И.","specialityName":"Офтальмолог","room":"307","fio":"Попова Ольга Игоревна"},
    {"id":107,"workerName":"Васильев П.А.","specialityName":"Кардиолог","room":"214","fio":"Васильев Павел Андреевич"},
    {"id":108,"workerName":"Морозова Т.Ю.","specialityName":"Врач УЗИ","room":"УЗИ-2","fio":"Морозова Татьяна Юрьевна"}],
  "workerWorkTimes":{
    "101":[{"beginTime":"2024-05-20T08:00:00+03:00","endTime":"2024-05-20T14:00:00+03:00"}],
    "102":[{"beginTime":"2024-05-20T14:00:00+03:00","endTime":"2024-05-20T20:00:00+03:00"}],
    "103":[{"beginTime":"2024-05-20T13:00:00+03:00","endTime":"2024-05-20T17:00:00+03:00"},
           {"beginTime":"2024-05-20T08:00:00+03:00","endTime":"2024-05-20T12:00:00+03:00"}],
    "105":[{"beginTime":"2024-05-20T09:00:00+03:00","endTime":"2024-05-20T15:00:00+03:00"}],
    "107":[{"beginTime":"2024-05-20T07:30:00+03:00","endTime":"2024-05-20T13:30:00+03:00"}],
    "108":[{"beginTime":"2024-05-20T08:00:00+03:00","endTime":"2024-05-20T20:00:00+03:00"}]},
  "workerHolidays":{"106":[{"date":"2024-05-20","reason":"Отпуск"}]}})";
